#pragma once

#include "ui/frmHistory.h"

#include <QString>
#include <QStringList>
#include <optional>

// The history window lives in a module of its own, tessa-history.so, with Qt
// Charts behind it: a Tessa that never shows the window never loads either.
// The module is looked for beside the program (a build, an unpacked copy),
// then where an installation puts it, relative to the program's folder.
namespace HistoryWindow {

QStringList modulePaths(const QString& programDir);

// Opens the window, or raises the one that is open; the reason when the
// module cannot be loaded or is of another build (it is then never called),
// also written on stderr.
std::optional<QString> show(const frmHistory::Context& context, const QString& programDir);

} // namespace HistoryWindow
