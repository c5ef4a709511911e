/*
 * Turns month and connection records into CSV, JSON and terminal text. CSV rows go through CsvText
 * and ConnRecord. The JSON is assembled by hand in a fixed key order, with unknown figures written
 * as null. The text forms first format each cell with HistoryFormat; table then pads the columns,
 * measuring width in terminal columns, where wide East Asian characters count as two. Entry names
 * are flattened to one line and clipped before they are measured, so one long name stays within
 * kEntryColumns.
 */
#include "history/HistoryExport.h"

#include "history/HistoryFormat.h"
#include "log/ConnRecord.h"
#include "log/CsvText.h"

#include <QStringList>
#include <cstdio>

namespace HistoryExport {

namespace {

template <class T> QByteArray csvNumber(const std::optional<T>& v)
{
    return v ? QByteArray::number(*v) : QByteArray();
}

template <class T> QByteArray jsonNumber(const std::optional<T>& v)
{
    return v ? QByteArray::number(*v) : QByteArrayLiteral("null");
}

QByteArray jsonString(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

// Columns a terminal shows a character in: two for the wide East Asian ones.
qsizetype columns(const QString& text)
{
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Each UTF-16 unit counts once, and these Hangul, CJK and full-width ranges, plus U+2014,
        // count twice. For example, "接続" takes 4 columns and "abc" takes 3.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6) || u == 0x2014;
        n += wide ? 2 : 1;
    }
    return n;
}

// The text cut to at most maxColumns columns, its last one "…" when cut.
QString clipped(const QString& text, qsizetype maxColumns)
{
    // A unit takes at most two columns, so a text of at most maxColumns/2 units fits without being
    // measured. With 32, any text of up to 16 units is returned as it is.
    if (text.size() <= maxColumns / 2 || columns(text) <= maxColumns)
        return text;
    QString out;
    qsizetype used = 0;
    for (const QChar c : text) {
        const qsizetype w = columns(QString(c));
        // One column is kept for the ellipsis, which counts as one. With 32, fifteen wide
        // characters use 30 columns, and a sixteenth would reach 32, so the loop stops there.
        if (used + w > maxColumns - 1)
            break;
        out += c;
        used += w;
    }
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1); // never half a character
    return out + u'…';
}

// Rows of cells as columns: the first cell of each row left-aligned, the rest
// right-aligned, two blanks between.
QString table(const std::vector<QStringList>& rows)
{
    // Rows may have different numbers of cells, so width grows as longer rows appear. Each column
    // is as wide as its widest cell.
    std::vector<qsizetype> width;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (width.size() <= static_cast<std::size_t>(i))
                width.push_back(0);
            width[static_cast<std::size_t>(i)] =
                std::max(width[static_cast<std::size_t>(i)], columns(row[i]));
        }
    QString out;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // For example, a cell "12" in a column 5 wide gets three blanks before it, or after it
            // in the first column.
            const QString pad(width[static_cast<std::size_t>(i)] - columns(row[i]), u' ');
            if (i > 0)
                line += QStringLiteral("  ");
            line += i == 0 ? row[i] + pad : pad + row[i];
        }
        // Padding of the first column or of an empty last cell leaves trailing blanks, which are
        // trimmed here.
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}

} // namespace

QByteArray monthId(int yyyymm)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", yyyymm / 100, yyyymm % 100);
    return QByteArray(buf);
}

QByteArray monthsCsv(const std::vector<MonthRecord>& months)
{
    // The fields below must keep kMonthsHeader's order, which puts provider_with_base_yen and
    // volume_yen after the bytes.
    QByteArray out = QByteArray(kMonthsHeader) + "\r\n";
    for (const MonthRecord& m : months)
        out += CsvText::record(
            {monthId(m.month), m.inProgress ? "1" : "0", csvNumber(m.seconds), csvNumber(m.count),
             csvNumber(m.telephoneYen), csvNumber(m.providerYen), csvNumber(m.receivedBytes),
             csvNumber(m.sentBytes), csvNumber(m.providerWithBaseYen), csvNumber(m.volumeYen)});
    return out;
}

QByteArray connectionsCsv(const std::vector<ConnectionRecord>& connections)
{
    QByteArray out = ConnRecord::header();
    // About 90 bytes are reserved per record so the buffer seldom grows while lines are appended.
    out.reserve(static_cast<qsizetype>(connections.size()) * 90 + out.size());
    for (const ConnectionRecord& c : connections)
        ConnRecord::appendLine(out, c);
    return out;
}

QByteArray monthsJson(const std::vector<MonthRecord>& months)
{
    QByteArray out = "{\"months\":[";
    for (std::size_t i = 0; i < months.size(); ++i) {
        const MonthRecord& m = months[i];
        // A comma goes before every object except the first, so the array never ends in a stray
        // comma.
        out += (i ? ",{" : "{");
        out += "\"month\":\"" + monthId(m.month) +
               "\",\"in_progress\":" + (m.inProgress ? "true" : "false") +
               ",\"seconds\":" + jsonNumber(m.seconds) + ",\"count\":" + jsonNumber(m.count) +
               ",\"telephone_yen\":" + jsonNumber(m.telephoneYen) +
               ",\"provider_yen\":" + jsonNumber(m.providerYen) +
               ",\"provider_with_base_yen\":" + jsonNumber(m.providerWithBaseYen) +
               ",\"received_bytes\":" + jsonNumber(m.receivedBytes) +
               ",\"sent_bytes\":" + jsonNumber(m.sentBytes) +
               ",\"volume_yen\":" + jsonNumber(m.volumeYen) + "}";
    }
    out += "]}\n";
    return out;
}

QByteArray connectionsJson(const std::vector<ConnectionRecord>& connections)
{
    QByteArray out = "{\"connections\":[";
    out.reserve(static_cast<qsizetype>(connections.size()) * 200);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        const ConnectionRecord& c = connections[i];
        out += (i ? ",{" : "{");
        out += "\"start\":\"";
        ConnRecord::appendMoment(out, c.start);
        out += "\",\"end\":\"";
        ConnRecord::appendMoment(out, c.end);
        // An entry without a name is null, not an empty string. seconds is always known, so it is
        // written directly.
        out += "\",\"seconds\":" + QByteArray::number(c.seconds) +
               ",\"entry\":" + (c.entry.isEmpty() ? QByteArray("null") : jsonString(c.entry)) +
               ",\"received_bytes\":" + jsonNumber(c.receivedBytes) +
               ",\"sent_bytes\":" + jsonNumber(c.sentBytes) +
               ",\"telephone_yen\":" + jsonNumber(c.telephoneYen) +
               ",\"provider_yen\":" + jsonNumber(c.providerYen) + "}";
    }
    out += "]}\n";
    return out;
}

QString monthsText(const std::vector<MonthRecord>& months)
{
    std::vector<QStringList> rows{HistoryFormat::monthColumns()};
    for (const MonthRecord& m : months)
        rows.push_back({HistoryFormat::month(m.month, m.inProgress), HistoryFormat::time(m.seconds),
                        HistoryFormat::count(m.count), HistoryFormat::yen(m.telephoneYen),
                        HistoryFormat::yen(m.providerYen),
                        HistoryFormat::yen(m.providerWithBaseYen),
                        HistoryFormat::volume(m.receivedBytes), HistoryFormat::volume(m.sentBytes),
                        HistoryFormat::yen(m.volumeYen)});
    return table(rows);
}

QString connectionsText(const std::vector<ConnectionRecord>& connections)
{
    std::vector<QStringList> rows{{QStringLiteral("開始"), QStringLiteral("終了"),
                                   QStringLiteral("時間"), QStringLiteral("エントリ"),
                                   QStringLiteral("受信"), QStringLiteral("送信"),
                                   QStringLiteral("電話料金"), QStringLiteral("プロバイダ料金")}};
    rows.reserve(connections.size() + 1);
    for (const ConnectionRecord& c : connections) {
        // Line breaks become blanks so each row stays on one terminal line. CR LF is replaced
        // first, so it gives one blank rather than two.
        QString entry = c.entry.isEmpty() ? HistoryFormat::kUnknown : c.entry;
        entry.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(u'\r', u' ')
            .replace(u'\n', u' ');
        entry = clipped(entry, kEntryColumns);
        rows.push_back({HistoryFormat::moment(c.start), HistoryFormat::moment(c.end),
                        HistoryFormat::time(c.seconds), entry,
                        HistoryFormat::volume(c.receivedBytes), HistoryFormat::volume(c.sentBytes),
                        HistoryFormat::yen(c.telephoneYen), HistoryFormat::yen(c.providerYen)});
    }
    return table(rows);
}

} // namespace HistoryExport
