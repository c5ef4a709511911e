/*
 * Appends one finished connection's line to the record file beside the log and reports a failure
 * through the given message box.
 */
#include "log/ConnRecordWriter.h"

#include "log/ConnRecord.h"
#include "platform/MessageBoxService.h"
#include "platform/files/AppendFile.h"

namespace ConnRecordWriter {

bool append(const ConnRecord::Row& row, const QString& logPath, const MsgBox& msgBox)
{
    const QString path = ConnRecord::path(logPath);
    // The header is passed along so that a file created by this append starts with it.
    const auto failure = AppendFile::append(path, ConnRecord::line(row), ConnRecord::header());
    if (!failure)
        return true;
    // The message gives the error code, the failing step, its description and the record's path,
    // shown with the Stop style.
    msgBox(QStringLiteral("Err:") + QString::number(failure->code) + QStringLiteral("\r\n") +
               QStringLiteral("WriteConnRecord.") + failure->step + QStringLiteral("  ") +
               failure->description + QStringLiteral(": ") + path,
           MessageBoxService::Stop);
    return false;
}

} // namespace ConnRecordWriter
