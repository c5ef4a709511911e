#pragma once

struct HistorySettings;
class MdMain;

// The history's settings as the running program has them: the files of the
// settings, the closing rules of the closings themselves and the totals of the
// month in progress as they stand now (not as last saved).
namespace HistorySource {

HistorySettings live(const MdMain& md);

} // namespace HistorySource
