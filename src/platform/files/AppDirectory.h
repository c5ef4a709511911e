#pragma once

#include <QString>

// Where the settings file and the program's other files live: TESSA_HOME when
// set; else the executable's folder when the user can write to it and it is a
// copy unpacked into a folder of its own (a portable copy); else
// $XDG_CONFIG_HOME/tessa. Always ends in "/"; created when missing, unless
// create is false (a reader that must not write).
namespace AppDirectory {

QString locate(const QString& executableDir, const QString& tessaHome, const QString& xdgConfigHome,
               const QString& home, bool create = true);
QString locateFromEnvironment(const QString& executableDir, bool create = true);

// True for the folder of an installed program, which never keeps its files
// beside itself, even for root, who can write there: the system's program
// folders (/usr, /opt, /bin, /sbin and below, links resolved) and the bin
// folder of any installed tree, recognised by the documentation installed
// beside it.
bool isInstalled(const QString& executableDir);

} // namespace AppDirectory
