#pragma once

#include <QString>
#include <functional>

struct AppOptionsRecord;
class FileChooserService;
class HeldMessageBox;
class SettingsStore;
class SoundService;
class c_ConnTimeClose;
class c_CostPRB;
class c_CostTEL;
class c_CostVOL;
class c_Log;
class c_ShellExec;
class c_Time;
class c_Volume;
class DialUpService;
class PlanStore;
struct PlanBook;

// What the options dialog reads and changes: the options record and the
// service objects of the program, and the few desktop services it calls.
struct OptionsContext {
    AppOptionsRecord& AppOptions;
    SettingsStore& Store;
    HeldMessageBox& MessageBoxes;
    SoundService& sound;
    c_Time& Time;
    c_CostTEL& CostTEL;
    c_CostPRB& CostPRB;
    c_ConnTimeClose& ConnTimeClose;
    c_CostVOL& CostVOL;
    c_Log& Log;
    c_Volume& Volume;
    c_ShellExec& ShellExec;
    FileChooserService& files;
    // Whether a listed entry was connected at the controller's last tick.
    std::function<bool()> isConnected;
    // Marks the current view while the dialog is open (true), clears it (false).
    std::function<void(bool open)> setViewTag;
    // Makes the program start when the user logs on; reports its own failures.
    std::function<void(const QString& linkName)> registerStartUp;
    // The line watched: the metered links it is offered and told of.
    DialUpService& dialUp;
    // The plans as the program counts them, and where they are kept.
    PlanBook& plans;
    PlanStore& planStore;
    // Tells the counting and the alarms that the plans were changed.
    std::function<void()> plansChanged;
};
