/*
 * Turns the monthly history INI into one MonthRecord per valid yyyymm section, ascending by month.
 * parse walks the entries grouped by section. fieldOf maps each key to a field and a plan id, and
 * take parses the decoded value into the matching optional, or into the laterPlans entry for a
 * later plan. For a section name repeated in any case, and for a key repeated within one section,
 * only the first counts. Odd section names and unreadable values are counted, and their figures
 * stay unknown.
 */
#include "history/MonthlyHistoryFile.h"

#include "accounting/Plan.h"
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
    // 202404 passes; 202413 fails the month test and 000012 the year test, and a sign or blank
    // already fails decimal.
    if (!v || *v % 100 < 1 || *v % 100 > 12 || *v / 100 < 1)
        return 0;
    return static_cast<int>(*v);
}

enum class Field { Time, Count, Telephone, Provider, Received, Sent, VolumeYen, Other };

// A key and the plan id its volume figures are of: the first plan's keys are
// the bare names, a later plan's the name and its id.
struct KeyOf {
    Field field = Field::Other;
    std::int32_t planId = 1;

    // The ordering lets KeyOf sit in the set of keys seen per section.
    friend auto operator<=>(const KeyOf&, const KeyOf&) = default;
};

KeyOf fieldOf(const QString& key)
{
    static const std::pair<const char16_t*, Field> kFields[] = {
        {kTime, Field::Time},           {kCount, Field::Count},
        {kTelephone, Field::Telephone}, {kProvider, Field::Provider},
        {kReceived, Field::Received},   {kSent, Field::Sent},
        {kVolumeYen, Field::VolumeYen},
    };
    for (const auto& [name, field] : kFields) {
        const QStringView bare(name);
        if (key.compare(bare, Qt::CaseInsensitive) == 0)
            return {field, 1};
        const bool volume =
            field == Field::Received || field == Field::Sent || field == Field::VolumeYen;
        // Only volume keys take a suffix, one digit from 2 to kMaxPlans: 受信バイト数3 is plan 3, while
        // 受信バイト数1 or 回数2 falls through to Other, and digitValue gives -1 for a non-digit.
        if (volume && key.size() == bare.size() + 1 && key.startsWith(bare, Qt::CaseInsensitive)) {
            const int id = key.back().digitValue();
            if (id >= 2 && id <= Plan::kMaxPlans)
                return {field, id};
        }
    }
    return {};
}

// Sets the volume figure from the value; false when the value is not of its form.
bool takeVolume(PlanVolume& p, Field field, const QString& value)
{
    const auto v = HistoryParse::decimal(QStringView(value));
    switch (field) {
    case Field::VolumeYen: {
        // Values past INT64_MAX are refused, so the cast cannot turn one negative.
        const bool inRange = v && *v <= static_cast<std::uint64_t>(INT64_MAX);
        p.volumeYen = inRange ? std::optional<std::int64_t>(*v) : std::nullopt;
        return inRange;
    }
    case Field::Received:
        p.receivedBytes = v;
        return v.has_value();
    default:
        p.sentBytes = v;
        return v.has_value();
    }
}

// Sets the figure from the value; false when the value is not of its form.
bool take(MonthRecord& m, KeyOf key, const QString& value)
{
    const Field field = key.field;
    if (key.planId != 1)
        return takeVolume(m.laterPlans[key.planId], field, value);
    if (field == Field::Time) {
        m.seconds = HistoryParse::duration(value);
        return m.seconds.has_value();
    }
    if (field == Field::Received || field == Field::Sent || field == Field::VolumeYen) {
        PlanVolume p;
        // A scratch PlanVolume keeps the other two volume figures of m as earlier keys set them;
        // only the field of this key changes.
        const bool taken = takeVolume(p, field, value);
        m.receivedBytes = field == Field::Received ? p.receivedBytes : m.receivedBytes;
        m.sentBytes = field == Field::Sent ? p.sentBytes : m.sentBytes;
        m.volumeYen = field == Field::VolumeYen ? p.volumeYen : m.volumeYen;
        return taken;
    }
    const auto v = HistoryParse::decimal(QStringView(value));
    const bool inRange = v && *v <= static_cast<std::uint64_t>(INT64_MAX);
    const std::optional<std::int64_t> whole =
        inRange ? std::optional<std::int64_t>(*v) : std::nullopt;
    switch (field) {
    case Field::Count:
        m.count = whole;
        break;
    case Field::Telephone:
        m.telephoneYen = whole;
        break;
    case Field::Provider:
        m.providerYen = whole;
        break;
    default:
        return true;
    }
    return inRange;
}

} // namespace

Result parse(const QByteArray& content, const Codepage& codepage)
{
    Result r;
    const IniDocument doc(content, codepage);
    std::map<int, MonthRecord> months;
    std::set<QString> headersSeen; // section names, upper-cased
    std::set<std::pair<qsizetype, KeyOf>> keysSeen;
    // -2 matches no header index, not even -1 for entries before any section, so the first entry
    // always starts a new group.
    qsizetype lastHeader = -2;
    int month = 0;
    for (const IniDocument::Entry& e : doc.entries()) {
        if (e.header != lastHeader) {
            lastHeader = e.header;
            month = e.header < 0 ? 0 : monthOf(e.section);
            // A name is recorded even when it is no month, and a repeat sets month 0 without
            // counting as odd, so all of its keys are dropped.
            if (e.header >= 0 && !headersSeen.insert(e.section.toUpper()).second)
                month = 0; // the file's reader only ever sees the first of a name
            else if (e.header >= 0 && month == 0)
                ++r.oddSections;
        }
        if (month == 0)
            continue;
        const KeyOf key = fieldOf(e.key);
        // Keys are remembered per section index, field and plan, so a second 接続時間 in one section
        // is dropped uncounted, while the same key in another section is taken.
        if (key.field == Field::Other || !keysSeen.insert({e.header, key}).second)
            continue;
        // A month gets a record only once one of its keys is recognised; a section with no known
        // keys gives no row.
        MonthRecord& m = months[month];
        m.month = month;
        if (!take(m, key, codepage.decode(e.value)))
            ++r.oddValues;
    }
    r.months.reserve(months.size());
    // The map keyed by yyyymm is what puts the result in ascending month order.
    for (auto& [key, m] : months)
        r.months.push_back(std::move(m));
    return r;
}

} // namespace MonthlyHistoryFile
