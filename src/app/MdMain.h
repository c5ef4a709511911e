#pragma once

#include "monitor/Services.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The program's start: reads the options, shows the splash, creates the one
// instance of each service object in order and then the controller. Its
// state, which the controller runs on, is the Services it is.
class MdMain final : public Services {
public:
    // What the windows add to the start: the splash (shown unless switched off)
    // and the controller (created and loaded last).
    struct Windows {
        std::function<void()> showSplash;
        std::function<void()> createController;
    };

    // popups shows the accounting's notices and alarm dialog.
    MdMain(Platform platform, const QString& appDir, std::unique_ptr<InfoPopups> popups);

    void Main(const Windows& windows = {});
    // Tells the user on standard error at once when the settings file cannot
    // be saved, and keeps the text for the box Main shows once the controller
    // runs. True when it can.
    bool CheckSettingsFile();

private:
    void createServices();
    QObject m_events; // context of what is shown once the event loop runs
    QString m_settingsProblem;
};
