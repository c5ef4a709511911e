/*
 * Gathers what the history views need from the settings store: the file paths, the closing periods
 * of the telephone, provider, time and volume totals, the allowance, the provider base fee, the
 * running totals of the month in progress and the plan book. read builds the view of every plan
 * (planId 0). forPlan copies that view and narrows the volume figures, closing and allowance to
 * one plan, and shows and planIdsShown then filter by it. Counts and yen are clamped to zero,
 * while byte figures stay unknown when missing or unreadable.
 */
#include "history/HistorySettings.h"

#include "accounting/PlanStore.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostVOL.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "core/ValueText.h"
#include "log/ConnLog.h"
#include "log/ConnRecord.h"

#include "settings/SettingsKeys.h"

#include <algorithm>

namespace {

namespace Keys = SettingsKeys;

QString name(const char* text)
{
    return QString::fromLatin1(text);
}

QString keyOf(const Keys::Section& s, int id)
{
    return name(s[id].name);
}

// A period from a month-end flag and a stored reset day (the closing day plus one).
BillingPeriod periodOf(const SettingsStore& store, const QString& section, const QString& lastDay,
                       const QString& resetDay)
{
    // The store keeps the day after the closing, so one is subtracted; a missing reset day reads
    // as 0 and passes -1. A missing month-end flag counts as set.
    return BillingPeriod(store.getFlag(section, lastDay, true),
                         store.getWhole(section, resetDay, 0) - 1);
}

// A month's bytes by the counter's rule, but unknown rather than 0 when
// missing or damaged.
std::optional<std::uint64_t> bytes(const SettingsStore& store, int id, std::int32_t planId = 1)
{
    const Keys::Section& vol = Keys::Cvol::kSection;
    // An empty default marks the key as missing, and parseBytes turns that into unknown; the plan
    // id picks the month section the counters are read from.
    return ValueText::parseBytes(
        store.GetIniString(PlanStore::monthSection(planId), keyOf(vol, id), QString()));
}

} // namespace

HistorySettings HistorySettings::read(const SettingsStore& store, const AppOptionsRecord& options,
                                      Codepage codepage, DateTime now)
{
    HistorySettings s;
    s.now = now;
    s.codepage = std::move(codepage);
    s.mnLogPath = store.GetAppDir() + QStringLiteral("MnLog.ini");
    s.logPath = ConnLog::checkedPath(options.LogFN, AppOptionsRecord::defaultLogFile(store));
    s.recordPath = ConnRecord::path(s.logPath);
    s.planDaysPath = store.GetAppDir() + QStringLiteral("PlanDays.csv");

    const Keys::Section& clog = Keys::Clog::kSection;
    const QString clogName = name(clog.name);
    s.telephonePeriod = periodOf(store, clogName, keyOf(clog, Keys::Clog::TelMonthEnd),
                                 keyOf(clog, Keys::Clog::TelResetDay));
    s.providerPeriod = periodOf(store, clogName, keyOf(clog, Keys::Clog::PrbMonthEnd),
                                keyOf(clog, Keys::Clog::PrbResetDay));
    // The time totals follow the telephone closing when the flag is set or absent, and the
    // provider closing otherwise.
    s.timePeriod = store.getFlag(clogName, keyOf(clog, Keys::Clog::TimeWithTel), true)
                       ? s.telephonePeriod
                       : s.providerPeriod;
    const Keys::Section& vol = Keys::Cvol::kSection;
    s.volumePeriod = periodOf(store, name(vol.name), keyOf(vol, Keys::Cvol::MonthEnd),
                              keyOf(vol, Keys::Cvol::ResetDay));

    // The allowance as the volume plan takes it: a value out of its range is none.
    const Keys::Section& plan = Keys::Cvplan::kSection;
    const std::int32_t mb = store.getWhole(name(plan.name), keyOf(plan, Keys::Cvplan::AllowMB), 0);
    // Only 1 to kMaxAllowMB megabytes count; zero, a negative value or a value past the range
    // leaves allowanceBytes at 0, which means no volume plan.
    if (mb > 0 && mb <= c_CostVOL::kMaxAllowMB)
        s.allowanceBytes = static_cast<std::uint64_t>(mb) * c_CostVOL::kBytesPerMB;

    s.providerBaseYen = c_CostPRB::StoredBaseCost(store);

    // A check date that is missing or unreadable is taken as today, as the
    // closing takes it.
    const std::optional<DateTime> lastCheck = DateTime::parse(
        store.GetIniString(clogName, keyOf(clog, Keys::Clog::LastCheck), QString()));
    MonthRecord& m = s.current;
    m.month = s.timePeriod.month(lastCheck.value_or(now));
    m.inProgress = true;
    const Keys::Section& ct = Keys::Ctime::kSection;
    // The stored time sum is a date-time counted from the key's own default text, so its distance
    // from that default is the seconds connected so far; a stored value before the default gives
    // 0.
    const DateTime sumEpoch = *DateTime::parse(name(ct[Keys::Ctime::Sum].def));
    m.seconds = std::max<std::int64_t>(
        0, store.getDateTime(name(ct.name), keyOf(ct, Keys::Ctime::Sum), sumEpoch) - sumEpoch);
    // These counters are clamped and never unknown, unlike the byte figures, which stay empty when
    // unreadable.
    m.count = std::max(0, store.getWhole(name(ct.name), keyOf(ct, Keys::Ctime::Count), 0));
    const Keys::Section& tel = Keys::Ctel::kSection;
    m.telephoneYen = std::max(0, store.getWhole(name(tel.name), keyOf(tel, Keys::Ctel::Sum), 0));
    const Keys::Section& prb = Keys::Cprb::kSection;
    m.providerYen = std::max(0, store.getWhole(name(prb.name), keyOf(prb, Keys::Cprb::Sum), 0));
    m.receivedBytes = bytes(store, Keys::Cvol::RecvMonth);
    m.sentBytes = bytes(store, Keys::Cvol::SentMonth);

    s.plans = PlanStore::read(store);
    // Plan 1's volume is already in receivedBytes and sentBytes; each later plan gets its own
    // entry, with volumeYen left unknown.
    for (const Plan& plan : s.plans.plans) {
        if (plan.id != 1)
            m.laterPlans[plan.id] = {bytes(store, Keys::Cvol::RecvMonth, plan.id),
                                     bytes(store, Keys::Cvol::SentMonth, plan.id), std::nullopt};
    }
    return s;
}

HistorySettings HistorySettings::forPlan(int index) const
{
    HistorySettings s = *this;
    const Plan& plan = plans.plans.at(static_cast<std::size_t>(index));
    s.planId = plan.id;
    s.current = planMonth(current, plan.id);
    // Plan 1 keeps the closing and allowance read above. A later plan takes its own from the plan
    // book, and any plan not of the monthly shape gets allowance 0.
    if (plan.id != 1) {
        s.volumePeriod = BillingPeriod(plan.closeIsLastDay, plan.closeDay);
        // A prepaid plan's volume is that of its whole span, not a month's.
        s.allowanceBytes = plan.shape == Plan::Shape::Monthly ? plan.allowance : 0;
    }
    return s;
}

bool HistorySettings::shows(const QString& entry) const
{
    if (planId == 0)
        return true;
    const int index = plans.planOf(entry);
    // An entry that maps to no plan appears only in the every-plan view (planId 0).
    return index != PlanBook::kNoPlan && plans.plans[static_cast<std::size_t>(index)].id == planId;
}

std::vector<std::int32_t> HistorySettings::planIdsShown() const
{
    if (planId != 0)
        return {planId};
    std::vector<std::int32_t> ids;
    for (const Plan& plan : plans.plans)
        ids.push_back(plan.id);
    return ids;
}

std::optional<int> HistorySettings::findPlan(const QString& nameOrNumber) const
{
    const auto index = [this](auto matches) -> std::optional<int> {
        const auto found = std::ranges::find_if(plans.plans, matches);
        if (found == plans.plans.end())
            return std::nullopt;
        return static_cast<int>(found - plans.plans.begin());
    };
    // A name wins over a number: a plan named "2" is found before the plan whose id is 2.
    if (const auto named = index([&](const Plan& p) { return p.name == nameOrNumber; }))
        return named;
    bool read = false;
    const int id = nameOrNumber.toInt(&read);
    // Text that toInt cannot read finds no plan.
    return read ? index([id](const Plan& p) { return p.id == id; }) : std::nullopt;
}

QString HistorySettings::planLabel(const Plan& plan)
{
    // An unnamed plan with id 3 shows as プラン3.
    return plan.name.isEmpty() ? QStringLiteral("プラン%1").arg(plan.id) : plan.name;
}
