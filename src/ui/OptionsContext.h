#pragma once

#include <QString>
#include <functional>

class FileChooserService;
class MdMain;

// What the options dialog reads and changes: the options record and the
// service objects of the program, and the few desktop services it calls.
struct OptionsContext {
    MdMain& md;
    FileChooserService& files;
    // Marks the current view while the dialog is open (true), clears it (false).
    std::function<void(bool open)> setViewTag;
    // Makes the program start when the user logs on; reports its own failures.
    std::function<void(const QString& linkName)> registerStartUp;
};
