#pragma once

#include <QString>

// Where the settings file and the program's other files live: TESSA_HOME when
// set; else the executable's folder when the user can write to it (an unpacked
// portable copy); else $XDG_CONFIG_HOME/tessa. Always ends in "/"; created when missing.
namespace AppDirectory {

QString locate(const QString& executableDir, const QString& tessaHome, const QString& xdgConfigHome,
               const QString& home);
QString locateFromEnvironment(const QString& executableDir);

} // namespace AppDirectory
