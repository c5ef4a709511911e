#pragma once

#include <QString>
#include <functional>

namespace ConnRecord {
struct Row;
}

// Writes the connection record: the finished connections' lines appended to
// the file beside the connection log, the header first in a new file.
namespace ConnRecordWriter {

// Shows a message box captioned with the application title.
using MsgBox = std::function<int(const QString& text, int style)>;

// Appends the line of a finished connection to the record beside the log at
// logPath (the path the connection log's checks settled). False when it could
// not be written; the user is told through msgBox.
bool append(const ConnRecord::Row& row, const QString& logPath, const MsgBox& msgBox);

} // namespace ConnRecordWriter
