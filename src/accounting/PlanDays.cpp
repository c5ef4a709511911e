/*
 * Keeps daily byte totals for plan ids 1 to kMaxPlans, each list sorted by day and trimmed to the
 * last kKeptDays days, and stores them as lines of plan, date and bytes under a header. load
 * clears leftover temporaries and then reads. A damaged or unreadable file is reported once
 * through tell and marked for rewriting. add folds bytes into a day, forget empties a removed
 * plan's days, and save writes only after a change, replacing the file through FileReplace.
 */
#include "accounting/PlanDays.h"

#include "accounting/VolumeCounter.h"
#include "platform/files/FileReplace.h"
#include "platform/files/SmallFile.h"

#include <QByteArrayList>
#include <algorithm>
#include <cstdio>

namespace {

const QByteArray kHeader = QByteArrayLiteral("plan,day,bytes");
// Eight plans of 62 days take some 15 KB: anything far larger is not ours.
constexpr qsizetype kMaxFileBytes = 1024 * 1024;

// The one ordering used for sort and lower_bound, so every list stays oldest first.
bool olderDay(const DayBytes& a, const DayBytes& b)
{
    return a.day < b.day;
}

} // namespace

PlanDays::PlanDays(QString path, Tell tell) : m_path(std::move(path)), m_tell(std::move(tell))
{
    // With no callback given, problems go to standard error.
    if (!m_tell) {
        m_tell = [](const QString& problem) {
            std::fprintf(stderr, "tessa: %s\n", qUtf8Printable(problem));
        };
    }
}

std::vector<DayBytes>* PlanDays::daysOf(std::int32_t planId)
{
    // Plan ids 1 to kMaxPlans map to slots 0 to kMaxPlans - 1; any other id has no days.
    if (planId < 1 || planId > Plan::kMaxPlans)
        return nullptr;
    return &m_days[static_cast<std::size_t>(planId - 1)];
}

std::span<const DayBytes> PlanDays::days(std::int32_t planId) const
{
    if (planId < 1 || planId > Plan::kMaxPlans)
        return {};
    return m_days[static_cast<std::size_t>(planId - 1)];
}

void PlanDays::tell(const QString& problem)
{
    // Only the first problem is told. Nothing here clears m_told, so later problems stay silent.
    if (m_told)
        return;
    m_told = true;
    m_tell(problem);
}

void PlanDays::load(DateTime today)
{
    // What a write killed on the way left beside the file.
    FileReplace::removeStaleTemporaries(m_path);
    read(today);
}

void PlanDays::read(DateTime today)
{
    // A reread starts empty, so days from an earlier read never mix with the file's.
    for (auto& days : m_days)
        days.clear();
    m_unsaved = false;
    // A FIFO or a device in the file's place is refused, never waited on.
    const SmallFile::Content content = SmallFile::readWhole(m_path, kMaxFileBytes);
    // A missing file is a first run's: it is made with the first bytes.
    if (!content.refusal.isEmpty()) {
        tell(m_path + QStringLiteral(" cannot be read (") + content.refusal +
             QStringLiteral("); the days per plan start anew"));
        // Marked unsaved so the next save writes a fresh file in place of the unreadable one.
        m_unsaved = true;
    } else if (!content.missing && !parse(content.data)) {
        tell(m_path + QStringLiteral(" is damaged; rebuilt from the lines that could be read"));
        m_unsaved = true;
    }
    // oldest is today minus kKeptDays plus 1, so today and the kKeptDays - 1 days before it are
    // kept. Sorting first makes the days to drop a leading run.
    const std::int64_t oldest = today.dayNumber() - kKeptDays + 1;
    for (auto& days : m_days) {
        std::sort(days.begin(), days.end(), olderDay);
        const auto kept = std::find_if(days.begin(), days.end(),
                                       [oldest](const DayBytes& d) { return d.day >= oldest; });
        if (kept != days.begin()) {
            days.erase(days.begin(), kept);
            m_unsaved = true;
        }
    }
}

// Reads the lines it can; false when any could not be read.
bool PlanDays::parse(const QByteArray& data)
{
    QByteArrayList lines = data.split('\n');
    // A final newline leaves an empty last piece, which is not a bad line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // A file without the header still has its lines read, but it counts as damaged and is
    // rewritten with one.
    bool whole = !lines.isEmpty() && lines.front() == kHeader;
    for (qsizetype i = whole ? 1 : 0; i < lines.size(); ++i) {
        const QByteArrayList fields = lines[i].split(',');
        bool idOk = false;
        bool bytesOk = false;
        const int id = fields.size() == 3 ? fields[0].toInt(&idOk) : 0;
        const std::uint64_t bytes = fields.size() == 3 ? fields[2].toULongLong(&bytesOk) : 0;
        const std::optional<DateTime> day =
            fields.size() == 3 ? DateTime::parse(QString::fromLatin1(fields[1])) : std::nullopt;
        std::vector<DayBytes>* days = idOk ? daysOf(id) : nullptr;
        // A day is a date alone; a second line of the same day is not trusted.
        const bool ok = days && bytesOk && day && day->date() == *day &&
                        std::none_of(days->begin(), days->end(), [day](const DayBytes& d) {
                            return d.day == day->dayNumber();
                        });
        if (!ok) {
            whole = false;
            continue;
        }
        days->push_back({day->dayNumber(), bytes});
    }
    return whole;
}

void PlanDays::forget(std::int32_t planId)
{
    std::vector<DayBytes>* days = daysOf(planId);
    if (!days || days->empty())
        return;
    days->clear();
    m_unsaved = true;
}

void PlanDays::add(std::int32_t planId, DateTime moment, std::uint64_t bytes)
{
    std::vector<DayBytes>* days = daysOf(planId);
    if (!days || bytes == 0)
        return;
    m_unsaved = true;
    const std::int64_t day = moment.dayNumber();
    // Nearly always today, the last one.
    if (!days->empty() && days->back().day == day) {
        days->back().bytes = VolumeCounter::saturatingAdd(days->back().bytes, bytes);
        return;
    }
    // Otherwise an earlier day, as after the clock was set back, is merged into or inserted at its
    // sorted place.
    const auto at = std::lower_bound(days->begin(), days->end(), DayBytes{day, 0}, olderDay);
    if (at != days->end() && at->day == day) {
        at->bytes = VolumeCounter::saturatingAdd(at->bytes, bytes);
        return;
    }
    days->insert(at, {day, bytes});
    // A new day: the ones it pushes out of the kept span go.
    const std::int64_t oldest = days->back().day - kKeptDays + 1;
    days->erase(days->begin(),
                std::find_if(days->begin(), days->end(),
                             [oldest](const DayBytes& d) { return d.day >= oldest; }));
}

bool PlanDays::save()
{
    // With nothing changed since the last read or save, nothing is written and it counts as
    // success.
    if (!m_unsaved)
        return true;
    QByteArray data = kHeader + '\n';
    // Plans in id order, each one's days oldest first, which parse reads back. A day number times
    // 86400 seconds gives that day's midnight.
    for (std::int32_t id = 1; id <= Plan::kMaxPlans; ++id) {
        for (const DayBytes& d : days(id)) {
            data += QByteArray::number(id) + ',' +
                    DateTime::fromSeconds(d.day * 24 * 60 * 60).toDateText().toLatin1() + ',' +
                    QByteArray::number(static_cast<qulonglong>(d.bytes)) + '\n';
        }
    }
    const std::optional<QString> failure =
        FileReplace::replace(FileReplace::targetOf(m_path), data, nullptr);
    if (failure) {
        // m_unsaved stays set, so the next save tries again.
        tell(m_path + QStringLiteral(" could not be saved: ") + *failure);
        return false;
    }
    m_unsaved = false;
    return true;
}
