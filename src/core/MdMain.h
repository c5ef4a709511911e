#pragma once

#include "core/AppOptions.h"
#include "platform/Platform.h"

#include <QString>
#include <functional>
#include <memory>

class SettingsStore;
class c_Time;

// The program's global state, its start and its end: the options record, the
// settings store and the one instance of each service object.
class MdMain {
public:
    // What the windows add to the start: the splash (shown unless switched off)
    // and the controller (created and loaded last).
    struct Windows {
        std::function<void()> showSplash;
        std::function<void()> createController;
    };

    MdMain(Platform platform, const QString& appDir);
    ~MdMain();
    MdMain(const MdMain&) = delete;
    MdMain& operator=(const MdMain&) = delete;

    void Main(const Windows& windows = {});
    void AppOptionsLoad();
    void AppOptionsSave();
    // Releases the service objects (each saves its section) and saves the
    // options; does nothing when called again.
    void ReleaseAll();
    bool released() const { return m_released; }

    Platform platform;
    AppOptionsRecord AppOptions;
    std::unique_ptr<SettingsStore> Store;
    std::unique_ptr<c_Time> Time;

private:
    void createServices();
    bool m_released = false;
};
