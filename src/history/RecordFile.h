#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>
#include <QString>

// The connection record file beside the connection log: RFC 4180, UTF-8, one
// header line, then one record per finished connection.
namespace RecordFile {

inline constexpr char kHeader[] =
    "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen";

// Its path: the log's path with the extension replaced by ".csv".
QString pathBeside(const QString& logPath);

// The records in file order. The header line is passed over wherever it
// stands; a record that does not hold eight fields of their forms (a moment
// "yyyy-MM-dd hh:mm:ss", whole numbers, an empty field for a volume not
// known) is counted and skipped.
ConnectionsRead parse(const QByteArray& content);

// One connection as a record of the file, CR LF at its end.
QByteArray record(const ConnectionRecord& c);
// The same, appended to out.
void appendRecord(QByteArray& out, const ConnectionRecord& c);

} // namespace RecordFile
