#pragma once

#include "common/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// The connection record: one CSV line per finished connection (RFC 4180,
// UTF-8 without a byte-order mark, CR LF), beside the connection log, for
// programs and spreadsheets to read. Columns: start, end, seconds, entry,
// received_bytes, sent_bytes, telephone_yen, provider_yen. Whatever writes or
// reads the record takes the row, the header and the line from here, so that
// a column is never added on one side only.
namespace ConnRecord {

// One line of the record. A figure not known is nothing (an empty field),
// never zero.
struct Row {
    DateTime start;
    DateTime end;
    std::int64_t seconds = 0;
    QString entry; // empty when not known
    std::optional<std::uint64_t> receivedBytes;
    std::optional<std::uint64_t> sentBytes;
    std::optional<std::int64_t> telephoneYen;
    std::optional<std::int64_t> providerYen;

    friend bool operator==(const Row&, const Row&) = default;
};

// The fields a line holds.
inline constexpr std::size_t kColumns = 8;

// The record's path: the connection log's path with its extension (".log" or
// ".txt" after the log's checks) replaced by ".csv".
QString path(const QString& logPath);

// The header line, CR LF included.
QByteArray header();

// One line, CR LF included; the entry quoted only when it must be.
QByteArray line(const Row& row);
// The same, appended to out: an export of many rows builds no line of its own.
void appendLine(QByteArray& out, const Row& row);

// "yyyy-MM-dd hh:mm:ss", appended to out.
void appendMoment(QByteArray& out, DateTime moment);

} // namespace ConnRecord
