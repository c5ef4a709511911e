#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>

// Reads the connection record file beside the connection log (log/ConnRecord
// writes it): RFC 4180, UTF-8, one header line, then one line per finished
// connection.
namespace RecordFile {

// The records in file order. The header line is passed over wherever it
// stands; a record that does not hold eight fields of their forms (a moment
// "yyyy-MM-dd hh:mm:ss", whole numbers, an empty field for a figure not
// known) is counted and skipped.
ConnectionsRead parse(const QByteArray& content);

} // namespace RecordFile
