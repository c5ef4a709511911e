#pragma once

#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class InfoPopups;
class NtfyIcon;
class Ras_;
class SettingsStore;
class ViewForm;
class c_ConnTimeClose;
class c_CostPRB;
class c_CostTEL;
class c_CostVOL;
class c_Log;
class c_ShellExec;
class c_Time;
class c_VolAlarm;
class c_Volume;
class ip_;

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

    // popups shows the accounting's notices and alarm dialog.
    MdMain(Platform platform, const QString& appDir, std::unique_ptr<InfoPopups> popups);
    ~MdMain();
    MdMain(const MdMain&) = delete;
    MdMain& operator=(const MdMain&) = delete;

    void Main(const Windows& windows = {});
    void AppOptionsLoad();
    void AppOptionsSave();
    // Releases the service objects (each saves its section) and saves the
    // options, all in one save of the file; does nothing when called again.
    void ReleaseAll();
    // Tells the user on standard error at once when the settings file cannot
    // be saved, and keeps the text for the box Main shows once the controller
    // runs. True when it can.
    bool CheckSettingsFile();
    bool released() const { return m_released; }

    Platform platform;
    // Every box of the program goes through it; the controller holds the boxes
    // raised during its tick until the tick has finished.
    HeldMessageBox MessageBoxes{platform.messageBox};
    AppOptionsRecord AppOptions;
    std::unique_ptr<SettingsStore> Store;
    std::unique_ptr<InfoPopups> Popups;
    std::unique_ptr<c_Time> Time;
    std::unique_ptr<c_CostTEL> CostTEL;
    std::unique_ptr<c_CostPRB> CostPRB;
    std::unique_ptr<c_ConnTimeClose> ConnTimeClose;
    std::unique_ptr<c_CostVOL> CostVOL;
    std::unique_ptr<c_VolAlarm> VolAlarm;
    std::unique_ptr<c_Log> Log;
    std::unique_ptr<c_Volume> Volume;
    std::unique_ptr<Ras_> Ras;
    std::unique_ptr<NtfyIcon> Ntfy;
    std::unique_ptr<ip_> Ip;
    std::unique_ptr<c_ShellExec> ShellExec;
    ViewForm* CurView = nullptr; // set by the controller
    bool IsConnect = false;      // a listed entry was connected at the last tick
    // The window system lets the program place its windows (not so on Wayland).
    bool PlacesWindows = true;

private:
    void createServices();
    bool m_released = false;
    QObject m_events; // context of what is shown once the event loop runs
    QString m_settingsProblem;
};
