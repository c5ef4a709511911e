/*
 * Writes the connection record's lines: the fixed header, then per row two moments, the seconds,
 * the entry quoted only if needed, and four optional figures, ended by CR LF. appendLine builds in
 * place, and line wraps it for a single row.
 */
#include "log/ConnRecord.h"

#include "log/CsvText.h"

#include <cstdio>
#include <limits>

namespace ConnRecord {

namespace {

template <class T> void appendField(QByteArray& out, const std::optional<T>& value)
{
    // The comma comes first, so an unknown figure leaves an empty field between commas.
    out += ',';
    if (value)
        out += QByteArray::number(*value);
}

} // namespace

QString path(const QString& logPath)
{
    const qsizetype slash = logPath.lastIndexOf(u'/');
    const qsizetype dot = logPath.lastIndexOf(u'.');
    // A dot only counts after the last slash: "/x/conn.log" gives "/x/conn.csv", while "/a.b/log"
    // gives "/a.b/log.csv".
    const QString stem = dot > slash ? logPath.left(dot) : logPath;
    return stem + QStringLiteral(".csv");
}

QByteArray header()
{
    return QByteArrayLiteral(
        "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n");
}

void appendMoment(QByteArray& out, DateTime moment)
{
    // The date is worked out once per day of a run of rows, which mostly
    // share it with the row before.
    thread_local std::int64_t lastDay = std::numeric_limits<std::int64_t>::min();
    // The cache is per thread, so threads writing rows at once do not share the date buffer.
    thread_local char date[24];
    thread_local int dateLength = 0;
    const DateTime day = moment.date();
    if (day.seconds() != lastDay) {
        lastDay = day.seconds();
        dateLength = std::snprintf(date, sizeof date, "%04d-%02d-%02d", moment.year(),
                                   moment.month(), moment.day());
    }
    // Seconds since midnight, split into digits: 45296 gives 12:34:56.
    const auto s = static_cast<int>(moment - day);
    const char time[] = {' ', char('0' + s / 36000),      char('0' + s / 3600 % 10),
                         ':', char('0' + s % 3600 / 600), char('0' + s % 600 / 60),
                         ':', char('0' + s % 60 / 10),    char('0' + s % 10)};
    out.append(date, dateLength).append(time, sizeof time);
}

void appendLine(QByteArray& out, const Row& row)
{
    appendMoment(out, row.start);
    out += ',';
    appendMoment(out, row.end);
    // CsvText::field quotes the entry only when it holds a comma, a quote, CR or LF.
    out += ',' + QByteArray::number(row.seconds) + ',' + CsvText::field(row.entry.toUtf8());
    appendField(out, row.receivedBytes);
    appendField(out, row.sentBytes);
    appendField(out, row.telephoneYen);
    appendField(out, row.providerYen);
    out += "\r\n";
}

QByteArray line(const Row& row)
{
    QByteArray out;
    appendLine(out, row);
    return out;
}

} // namespace ConnRecord
