#include "history/HistoryData.h"

#include "accounting/PlanDays.h"
#include "accounting/c_CostPRB.h"
#include "history/ConnLogLines.h"
#include "history/HistorySettings.h"
#include "history/MonthlyHistoryFile.h"
#include "history/RecordFile.h"
#include "platform/files/SmallFile.h"
#include "platform/ini/IniProfile.h"

#include <algorithm>
#include <new>

namespace {

QString cannotRead(const QString& path, const QString& why)
{
    return QStringLiteral("%1 を読み込めません（%2）").arg(path, why);
}

// The file's bytes; empty when it is missing or refused (then told).
QByteArray readFile(const QString& path, qsizetype maxBytes, QStringList& problems)
{
    SmallFile::Content c = SmallFile::readWhole(path, maxBytes);
    if (!c.refusal.isEmpty())
        problems.append(cannotRead(path, c.refusal));
    return std::move(c.data);
}

void tellSkipped(QStringList& problems, const QString& name, int lines)
{
    if (lines > 0)
        problems.append(QStringLiteral("%1: 読めない行 %2 行を飛ばしました").arg(name).arg(lines));
}

} // namespace

HistoryData HistoryData::load(const HistorySettings& settings, bool connections)
{
    HistoryData d;
    // A file too much for the memory left is told like one that cannot be
    // read: whoever shows the history, the running program too, goes on.
    const auto guarded = [&d](const QString& path, auto read) {
        try {
            read();
            return true;
        } catch (const std::bad_alloc&) {
            d.problems.append(cannotRead(path, QStringLiteral("メモリが足りません")));
            return false;
        }
    };
    if (!guarded(settings.mnLogPath, [&] {
            const QByteArray mnLog =
                readFile(settings.mnLogPath, IniProfile::kMaxFileBytes, d.problems);
            d.addMonths(mnLog, settings, settings.mnLogPath);
        }))
        d.months = {settings.current};
    if (!connections)
        return d;
    // One file in memory at a time, dropped once its records are taken.
    ConnectionsRead fromRecords;
    guarded(settings.recordPath, [&] {
        fromRecords =
            RecordFile::parse(readFile(settings.recordPath, kMaxConnectionFileBytes, d.problems));
        tellSkipped(d.problems, settings.recordPath, fromRecords.skippedLines);
    });
    ConnectionsRead fromLog;
    guarded(settings.logPath, [&] {
        fromLog = ConnLogLines::parse(
            readFile(settings.logPath, kMaxConnectionFileBytes, d.problems), settings.codepage);
        tellSkipped(d.problems, settings.logPath, fromLog.skippedLines);
    });
    if (!guarded(settings.recordPath,
                 [&] { d.addConnections(std::move(fromRecords), std::move(fromLog), settings); }))
        d.connections.clear();
    return d;
}

void HistoryData::addMonths(const QByteArray& mnLog, const HistorySettings& settings,
                            const QString& name)
{
    MonthlyHistoryFile::Result r = MonthlyHistoryFile::parse(mnLog, settings.codepage);
    if (r.oddValues > 0)
        problems.append(
            QStringLiteral("%1: 読めない値 %2 個を飛ばしました").arg(name).arg(r.oddValues));
    if (r.oddSections > 0)
        problems.append(
            QStringLiteral("%1: 月でない節 %2 個を飛ばしました").arg(name).arg(r.oddSections));
    months = std::move(r.months);
    MonthRecord current = settings.current;
    // Running totals whose month has its time closed already were closed into
    // it and not yet saved as reset (a running Tessa saves them at its end):
    // the month in progress is the one after the last closed, its figures
    // unknown. (A section of the volume closing alone closes no time.)
    const auto timeClosed = std::find_if(months.rbegin(), months.rend(),
                                         [](const MonthRecord& m) { return m.seconds || m.count; });
    if (timeClosed != months.rend() && timeClosed->month >= current.month) {
        const int last = timeClosed->month;
        current = MonthRecord{};
        current.inProgress = true;
        current.month = last % 100 == 12 ? (last / 100 + 1) * 100 + 1 : last + 1;
    }
    months.push_back(std::move(current));
    for (MonthRecord& m : months) {
        if (settings.planId != 0)
            m = planMonth(std::move(m), settings.planId);
        if (m.providerYen)
            m.providerWithBaseYen =
                c_CostPRB::WithBaseCost(*m.providerYen, settings.providerBaseYen);
    }
}

void HistoryData::addConnections(ConnectionsRead fromRecords, ConnectionsRead fromLog,
                                 const HistorySettings& settings)
{
    // The log covers the time before the record file began; later lines of it
    // are the same connections again.
    std::optional<DateTime> firstRecord;
    for (const ConnectionRecord& c : fromRecords.connections)
        if (!firstRecord || c.start < *firstRecord)
            firstRecord = c.start;
    std::vector<ConnectionRecord> before;
    before.reserve(fromLog.connections.size());
    for (ConnectionRecord& c : fromLog.connections)
        if (!firstRecord || c.start < *firstRecord)
            before.push_back(std::move(c));
    connections = std::move(fromRecords.connections);
    if (!before.empty())
        connections.insert(connections.begin(), std::make_move_iterator(before.begin()),
                           std::make_move_iterator(before.end()));
    const auto byStart = [](const ConnectionRecord& a, const ConnectionRecord& b) {
        return a.start < b.start;
    };
    // Appended as they ended, the records are mostly in order already.
    if (!std::is_sorted(connections.begin(), connections.end(), byStart))
        std::stable_sort(connections.begin(), connections.end(), byStart);
    std::erase_if(connections,
                  [&settings](const ConnectionRecord& c) { return !settings.shows(c.entry); });
    // The month of consecutive starts on the same day is the same.
    std::int64_t day = -1;
    int month = 0;
    for (ConnectionRecord& c : connections) {
        if (c.start.dayNumber() != day) {
            day = c.start.dayNumber();
            month = settings.timePeriod.month(c.start);
        }
        c.month = month;
    }
}

void HistoryData::addPlanDays(const HistorySettings& settings)
{
    if (settings.planDaysPath.isEmpty())
        return;
    // Read only: a file that needs rebuilding is told here and left to the
    // running program to rebuild.
    PlanDays days(settings.planDaysPath,
                  [this](const QString& problem) { problems.append(problem); });
    days.read(settings.now);
    for (std::int32_t id = 1; id <= Plan::kMaxPlans; ++id) {
        const std::span<const DayBytes> read = days.days(id);
        planDays[static_cast<std::size_t>(id - 1)].assign(read.begin(), read.end());
    }
}
