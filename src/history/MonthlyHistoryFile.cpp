#include "history/MonthlyHistoryFile.h"

#include "history/HistoryParse.h"
#include "platform/ini/IniDocument.h"

#include <algorithm>
#include <map>
#include <set>

namespace MonthlyHistoryFile {

namespace {

// "yyyymm" with a month 1 to 12; 0 for anything else.
int monthOf(const QString& section)
{
    if (section.size() != 6)
        return 0;
    const auto v = HistoryParse::decimal(QStringView(section));
    if (!v || *v % 100 < 1 || *v % 100 > 12 || *v / 100 < 1)
        return 0;
    return static_cast<int>(*v);
}

enum class Field { Time, Count, Telephone, Provider, Received, Sent, VolumeYen, Other };

Field fieldOf(const QString& key)
{
    static const std::pair<const char16_t*, Field> kFields[] = {
        {kTime, Field::Time},           {kCount, Field::Count},
        {kTelephone, Field::Telephone}, {kProvider, Field::Provider},
        {kReceived, Field::Received},   {kSent, Field::Sent},
        {kVolumeYen, Field::VolumeYen},
    };
    for (const auto& [name, field] : kFields)
        if (key.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return field;
    return Field::Other;
}

// Sets the figure from the value; false when the value is not of its form.
bool take(MonthRecord& m, Field field, const QString& value)
{
    if (field == Field::Time) {
        m.seconds = HistoryParse::duration(value);
        return m.seconds.has_value();
    }
    const auto v = HistoryParse::decimal(QStringView(value));
    const bool inRange = v && *v <= static_cast<std::uint64_t>(INT64_MAX);
    switch (field) {
    case Field::Count:
        m.count = inRange ? std::optional<std::int64_t>(*v) : std::nullopt;
        return inRange;
    case Field::Telephone:
        m.telephoneYen = inRange ? std::optional<std::int64_t>(*v) : std::nullopt;
        return inRange;
    case Field::Provider:
        m.providerYen = inRange ? std::optional<std::int64_t>(*v) : std::nullopt;
        return inRange;
    case Field::VolumeYen:
        m.volumeYen = inRange ? std::optional<std::int64_t>(*v) : std::nullopt;
        return inRange;
    case Field::Received:
        m.receivedBytes = v;
        return v.has_value();
    case Field::Sent:
        m.sentBytes = v;
        return v.has_value();
    default:
        return true;
    }
}

} // namespace

Result parse(const QByteArray& content, const Codepage& codepage)
{
    Result r;
    const IniDocument doc(content, codepage);
    std::map<int, MonthRecord> months;
    std::set<QString> headersSeen; // section names, upper-cased
    std::set<std::pair<qsizetype, Field>> keysSeen;
    qsizetype lastHeader = -2;
    int month = 0;
    for (const IniDocument::Entry& e : doc.entries()) {
        if (e.header != lastHeader) {
            lastHeader = e.header;
            month = e.header < 0 ? 0 : monthOf(e.section);
            if (e.header >= 0 && !headersSeen.insert(e.section.toUpper()).second)
                month = 0; // the file's reader only ever sees the first of a name
            else if (e.header >= 0 && month == 0)
                ++r.oddSections;
        }
        if (month == 0)
            continue;
        const Field field = fieldOf(e.key);
        if (field == Field::Other || !keysSeen.insert({e.header, field}).second)
            continue;
        MonthRecord& m = months[month];
        m.month = month;
        if (!take(m, field, codepage.decode(e.value)))
            ++r.oddValues;
    }
    r.months.reserve(months.size());
    for (auto& [key, m] : months)
        r.months.push_back(std::move(m));
    return r;
}

} // namespace MonthlyHistoryFile
