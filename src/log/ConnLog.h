#pragma once

#include <QByteArray>
#include <QString>

class Codepage;

// The connection log: where it goes and what one line of it holds.
namespace ConnLog {

// The path the log is written to. A path that is not absolute or whose folder
// does not exist is replaced by defaultPath; then ".log" is appended unless the
// name ends in ".log" or ".txt" (in any letter case).
QString checkedPath(const QString& logFN, const QString& defaultPath);

// 開始[ start ]-終了[ end ] : 今回時間　duration // 累計 : total, with an
// ideographic space after 今回時間.
QString lineText(const QString& start, const QString& end, const QString& duration,
                 const QString& total);

// The line as one quoted item ended by CR LF, in the given character set.
QByteArray record(const QString& text, const Codepage& codepage);

} // namespace ConnLog
