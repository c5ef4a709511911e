#pragma once

#include "core/CommandLine.h"

#include <QString>

class InstanceChannel;

// The command-line answers of `tessa --history` and `tessa --status`: they
// print to standard output and end, without a display, a lock or a write.
namespace HistoryCommand {

using Format = CommandLine::Format;

// Exit status of --status when no Tessa of this user runs.
inline constexpr int kNoInstance = 3;

// Exit status of --history when its folder does not exist.
inline constexpr int kNoFolder = 1;

// Exit status of --history --plan when no plan has the name (as a usage error's).
inline constexpr int kNoPlan = 2;

// The months (or, with connections, the connection records) of the history
// kept in appDir; problems with the files go to standard error. A Tessa that
// runs on appDir gives the month in progress as it stands now (its saved
// totals are those of its start). Returns 0, or kNoFolder with one line on
// standard error when appDir is no folder. With a plan (its name or number),
// the months' volume is that plan's and the connections are those whose
// entry draws from it now; kNoPlan with one line on standard error when no
// plan is.
int history(Format format, bool connections, const QString& appDir, InstanceChannel& channel,
            const QString& plan = {});
// Asks the running Tessa for its state through the single-instance channel;
// 0, or kNoInstance with one line on standard error when none answers.
int status(bool json, InstanceChannel& channel);

} // namespace HistoryCommand
