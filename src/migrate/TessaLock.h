#pragma once

#include <QString>
#include <QStringList>

// Finds a running Tessa through its single-instance lock, without taking the
// lock or clearing a stale one: only the lock's owner is looked at.
namespace TessaLock {

// The places the lock can lie: ".tessa.lock" in the application directory, and
// "instance.lock" in the private runtime folder ($XDG_RUNTIME_DIR/tessa, else
// /tmp/tessa-<uid>).
QStringList candidates(const QString& appDir);
// True when the lock file names a process of this machine that still runs
// (or a process on another machine, which cannot be checked from here).
bool isHeld(const QString& lockFile);
bool anyHeld(const QStringList& lockFiles);

} // namespace TessaLock
