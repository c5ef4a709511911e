#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>

class Codepage;

// Reads the connection log back: one quoted line per connection,
// "開始[ start ]-終了[ end ] : 今回時間　duration // 累計 : total", in the
// character set of the program's text files. A line of any other form is
// counted and skipped; blank lines are passed over.
namespace ConnLogLines {

ConnectionsRead parse(const QByteArray& content, const Codepage& codepage);

} // namespace ConnLogLines
