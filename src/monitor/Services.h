#pragma once

#include "accounting/NoticePopups.h"
#include "accounting/PlanBook.h"
#include "core/AppOptions.h"
#include "core/DesktopNotices.h"
#include "core/HeldMessageBox.h"
#include "platform/Platform.h"

#include <QString>
#include <functional>
#include <memory>

class NtfyIcon;
class PlanAlarms;
class PlanCounting;
class PlanDays;
class PlanStore;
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
class FileChooserService;
struct OptionsContext;

// The program's global state, which the controller runs on: the options
// record, the settings store and the one instance of each service object, with
// the current view and the connection flag the controller keeps. The program's
// start (app/MdMain) creates the service objects; ReleaseAll ends them.
class Services {
public:
    // popups shows the accounting's notices and alarm dialog.
    Services(Platform platform, const QString& appDir, std::unique_ptr<InfoPopups> popups);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    void AppOptionsLoad();
    void AppOptionsSave();
    // Releases the service objects (each saves its section) and saves the
    // options, all in one save of the file; does nothing when called again.
    void ReleaseAll();
    bool released() const { return m_released; }

    // The message routine over MessageBoxes, for the objects that report by
    // themselves: a question's box and the button pressed; a notice goes
    // through Notices.
    std::function<int(const QString& text, int style)> boxReporter();

    // What the options dialog sees of these objects, once they are created.
    OptionsContext optionsContext(FileChooserService& files,
                                  std::function<void(bool open)> setViewTag,
                                  std::function<void(const QString& linkName)> registerStartUp);

    // The one book of plans the counting, the views and the options share.
    PlanBook& plans() { return m_plans; }
    const PlanBook& plans() const { return m_plans; }
    // After the book's plans or entries changed: the counting and the
    // alarms follow them.
    void plansChanged();

    Platform platform;
    // Every box of the program goes through it; the controller holds the boxes
    // raised during its tick until the tick has finished.
    HeldMessageBox MessageBoxes{platform.messageBox};
    AppOptionsRecord AppOptions;
    // The notices that ask nothing, as the options say they are shown.
    DesktopNotices Notices{platform.notifications, AppOptions.Notify};
    std::unique_ptr<SettingsStore> Store;
    std::unique_ptr<InfoPopups> Popups;
    // The pop-ups of each kind of notice, through Notices: the connection-time
    // alarm, the volume alarm (critical once the allowance is used up) and
    // the daily bands.
    NoticePopups AlarmPopups;
    NoticePopups VolumePopups;
    NoticePopups BandPopups;
    std::unique_ptr<c_Time> Time;
    std::unique_ptr<c_CostTEL> CostTEL;
    std::unique_ptr<c_CostPRB> CostPRB;
    std::unique_ptr<c_ConnTimeClose> ConnTimeClose;
    std::unique_ptr<c_CostVOL> CostVOL;
    std::unique_ptr<c_VolAlarm> VolAlarm;
    std::unique_ptr<c_Log> Log;
    std::unique_ptr<c_Volume> Volume;
    std::unique_ptr<PlanDays> Days;
    std::unique_ptr<PlanCounting> PlanCount;
    std::unique_ptr<PlanAlarms> PlanWatch;
    std::unique_ptr<Ras_> Ras;
    std::unique_ptr<NtfyIcon> Ntfy;
    std::unique_ptr<ip_> Ip;
    std::unique_ptr<c_ShellExec> ShellExec;
    // Where the plans are kept (made with CostVOL and Volume, whose first
    // plan it holds).
    std::unique_ptr<PlanStore> Plans;
    ViewForm* CurView = nullptr; // set by the controller
    bool IsConnect = false;      // a listed entry was connected at the last tick
    // The window system lets the program place its windows (not so on Wayland).
    bool PlacesWindows = true;

private:
    bool allowanceUsedUp() const;

    PlanBook m_plans;
    bool m_released = false;
};
