#pragma once

#include <QString>

// Whether a wineserver serves a Wine prefix. A running server keeps the
// prefix's registry in memory and writes it back when it ends, so a change made
// to the registry files meanwhile would be lost. The server holds a lock on the
// file "lock" in its folder <tmp>/.wine-<uid>/server-<device>-<inode>, named
// after the prefix folder's device and inode numbers. Only looks; takes no lock.
namespace WineServerProbe {

bool serves(const QString& prefix, const QString& tmp = QStringLiteral("/tmp"));
// The server folder of a prefix, or empty when the prefix does not exist.
QString serverFolder(const QString& prefix, const QString& tmp = QStringLiteral("/tmp"));

} // namespace WineServerProbe
