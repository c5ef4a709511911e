#include "history/RecordFile.h"

#include "history/HistoryParse.h"
#include "log/ConnRecord.h"
#include "log/CsvText.h"

#include <QHash>
#include <cstdio>
#include <limits>

namespace RecordFile {

namespace {

constexpr int kFields = 8;

// "yyyy-MM-dd hh:mm:ss"; the date is worked out once per day of a run of
// records, which mostly share it with the record before.
void appendMoment(QByteArray& out, DateTime t)
{
    thread_local std::int64_t lastDay = std::numeric_limits<std::int64_t>::min();
    thread_local char date[16];
    const DateTime day = t.date();
    if (day.seconds() != lastDay) {
        lastDay = day.seconds();
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year(), t.month(), t.day());
    }
    const auto s = static_cast<int>(t - day);
    const char text[] = {' ', char('0' + s / 36000),      char('0' + s / 3600 % 10),
                         ':', char('0' + s % 3600 / 600), char('0' + s % 600 / 60),
                         ':', char('0' + s % 60 / 10),    char('0' + s % 10)};
    out.append(date, 10).append(text, sizeof text);
}

template <class T> void appendOptional(QByteArray& out, const std::optional<T>& v)
{
    out += ',';
    if (v)
        out += QByteArray::number(*v);
}

// An empty field is unknown; anything else must be a number.
template <class T> bool optionalNumber(const QByteArray& field, std::optional<T>& out)
{
    if (field.isEmpty())
        return true;
    const auto v = HistoryParse::decimal(QByteArrayView(field));
    if (!v || *v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(*v);
    return true;
}

// The few names of the phone book's entries, each decoded once and shared by
// every record of it; a file of many odd names keeps only the first ones.
class EntryNames {
public:
    QString name(const QByteArray& utf8)
    {
        if (const auto it = m_names.constFind(utf8); it != m_names.cend())
            return *it;
        QString name = QString::fromUtf8(utf8);
        if (m_names.size() < kKept)
            m_names.insert(QByteArray(utf8.constData(), utf8.size()), name); // a copy of its own
        return name;
    }

private:
    static constexpr qsizetype kKept = 256;
    QHash<QByteArray, QString> m_names;
};

bool fill(const std::vector<QByteArray>& f, ConnectionRecord& c, EntryNames& names)
{
    if (f.size() != kFields)
        return false;
    const auto start = HistoryParse::moment(QByteArrayView(f[0]), '-');
    const auto end = HistoryParse::moment(QByteArrayView(f[1]), '-');
    const auto seconds = HistoryParse::decimal(QByteArrayView(f[2]));
    if (!start || !end || !seconds || *seconds > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    c.start = *start;
    c.end = *end;
    c.seconds = static_cast<std::int64_t>(*seconds);
    c.entry = names.name(f[3]);
    return optionalNumber(f[4], c.receivedBytes) && optionalNumber(f[5], c.sentBytes) &&
           optionalNumber(f[6], c.telephoneYen) && optionalNumber(f[7], c.providerYen);
}

} // namespace

QString pathBeside(const QString& logPath)
{
    return ConnRecord::path(logPath); // where the connection log's writer puts it
}

ConnectionsRead parse(const QByteArray& content)
{
    ConnectionsRead r;
    r.connections.reserve(static_cast<std::size_t>(content.count('\n') + 1));
    // A copy saved for a spreadsheet begins with a byte-order mark.
    const QByteArrayView text =
        content.startsWith("\xEF\xBB\xBF") ? QByteArrayView(content).sliced(3) : content;
    CsvText::Reader reader(text);
    std::vector<QByteArray> fields;
    const QByteArray header(kHeader);
    EntryNames names;
    while (reader.next(fields)) {
        if (fields.size() == 1 && fields[0].isEmpty())
            continue; // a blank line
        if (fields.size() == kFields && fields[0] == "start" &&
            CsvText::record(fields) == header + "\r\n")
            continue;
        ConnectionRecord c;
        if (reader.malformed() || !fill(fields, c, names)) {
            ++r.skippedLines;
            continue;
        }
        r.connections.push_back(std::move(c));
    }
    return r;
}

QByteArray record(const ConnectionRecord& c)
{
    QByteArray out;
    appendRecord(out, c);
    return out;
}

void appendRecord(QByteArray& out, const ConnectionRecord& c)
{
    appendMoment(out, c.start);
    out += ',';
    appendMoment(out, c.end);
    out += ',' + QByteArray::number(c.seconds) + ',' + CsvText::field(c.entry.toUtf8());
    appendOptional(out, c.receivedBytes);
    appendOptional(out, c.sentBytes);
    appendOptional(out, c.telephoneYen);
    appendOptional(out, c.providerYen);
    out += "\r\n";
}

} // namespace RecordFile
