#pragma once

#include "common/DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// The connection record: one CSV line per finished connection (RFC 4180,
// UTF-8 without a byte-order mark, CR LF), beside the connection log, for
// programs and spreadsheets to read. Columns: start, end, seconds, entry,
// received_bytes, sent_bytes, telephone_yen, provider_yen.
namespace ConnRecord {

struct Row {
    DateTime start;
    DateTime end;
    std::int64_t seconds = 0;
    QString entry;
    std::optional<std::uint64_t> received; // nothing when unknown
    std::optional<std::uint64_t> sent;
    std::int64_t telephoneYen = 0;
    std::int64_t providerYen = 0;
};

// The record's path: the connection log's path with its extension (".log" or
// ".txt" after the log's checks) replaced by ".csv".
QString path(const QString& logPath);

// The header line, CR LF included.
QByteArray header();

// One line, CR LF included.
QByteArray line(const Row& row);

// A field as written: quoted, with its quotes doubled, when it holds a comma,
// a quote, CR or LF.
QString field(const QString& text);

// "yyyy-MM-dd hh:mm:ss".
QString timeText(DateTime moment);

} // namespace ConnRecord
