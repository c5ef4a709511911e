#include "history/RecordFile.h"

#include "history/HistoryParse.h"
#include "log/ConnRecord.h"
#include "log/CsvText.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace RecordFile {

namespace {

// "yyyy-MM-dd hh:mm:ss" twice, the seconds, five empty fields and the line's
// end: no record is shorter, so no file holds more records than its size
// over this, whatever number of line ends it has.
constexpr qsizetype kShortestRecord = 19 + 1 + 19 + 1 + 1 + 5 + 1;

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

bool fill(const std::vector<QByteArray>& f, ConnRecord::Row& c, EntryNames& names)
{
    if (f.size() != ConnRecord::kColumns)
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

ConnectionsRead parse(const QByteArray& content)
{
    ConnectionsRead r;
    r.connections.reserve(static_cast<std::size_t>(
        std::min(content.count('\n') + 1, content.size() / kShortestRecord + 1)));
    // A copy saved for a spreadsheet begins with a byte-order mark.
    const QByteArrayView text =
        content.startsWith("\xEF\xBB\xBF") ? QByteArrayView(content).sliced(3) : content;
    CsvText::Reader reader(text, kMaxFields);
    std::vector<QByteArray> fields;
    const QByteArray header = ConnRecord::header();
    EntryNames names;
    while (reader.next(fields)) {
        if (fields.size() == 1 && fields[0].isEmpty() && !reader.malformed())
            continue; // a blank line
        if (!reader.malformed() && fields.size() == ConnRecord::kColumns && fields[0] == "start" &&
            CsvText::record(fields) == header)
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

} // namespace RecordFile
