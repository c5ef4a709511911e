#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>
#include <cstddef>

// Reads the connection record file beside the connection log (log/ConnRecord
// writes it): RFC 4180, UTF-8, one header line, then one line per finished
// connection.
namespace RecordFile {

// No record keeps more fields than its eight: one of more is damaged
// whatever they hold, and a line of commas costs no more than one record.
inline constexpr std::size_t kMaxFields = ConnRecord::kColumns;

// The records in file order. The header line is passed over wherever it
// stands; a record that does not hold eight fields of their forms (a moment
// "yyyy-MM-dd hh:mm:ss", whole numbers, an empty field for a figure not
// known) is counted and skipped. What the records take in memory stays
// within a few times the file's size, whatever the file holds.
ConnectionsRead parse(const QByteArray& content);

} // namespace RecordFile
