#include "history/HistorySettings.h"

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
    return BillingPeriod(store.getFlag(section, lastDay, true),
                         store.getWhole(section, resetDay, 0) - 1);
}

// A month's bytes by the counter's rule, but unknown rather than 0 when
// missing or damaged.
std::optional<std::uint64_t> bytes(const SettingsStore& store, int id)
{
    const Keys::Section& vol = Keys::Cvol::kSection;
    return ValueText::parseBytes(store.GetIniString(name(vol.name), keyOf(vol, id), QString()));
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

    const Keys::Section& clog = Keys::Clog::kSection;
    const QString clogName = name(clog.name);
    s.telephonePeriod = periodOf(store, clogName, keyOf(clog, Keys::Clog::TelMonthEnd),
                                 keyOf(clog, Keys::Clog::TelResetDay));
    s.providerPeriod = periodOf(store, clogName, keyOf(clog, Keys::Clog::PrbMonthEnd),
                                keyOf(clog, Keys::Clog::PrbResetDay));
    s.timePeriod = store.getFlag(clogName, keyOf(clog, Keys::Clog::TimeWithTel), true)
                       ? s.telephonePeriod
                       : s.providerPeriod;
    const Keys::Section& vol = Keys::Cvol::kSection;
    s.volumePeriod = periodOf(store, name(vol.name), keyOf(vol, Keys::Cvol::MonthEnd),
                              keyOf(vol, Keys::Cvol::ResetDay));

    // The allowance as the volume plan takes it: a value out of its range is none.
    const Keys::Section& plan = Keys::Cvplan::kSection;
    const std::int32_t mb = store.getWhole(name(plan.name), keyOf(plan, Keys::Cvplan::AllowMB), 0);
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
    const DateTime sumEpoch = *DateTime::parse(name(ct[Keys::Ctime::Sum].def));
    m.seconds = std::max<std::int64_t>(
        0, store.getDateTime(name(ct.name), keyOf(ct, Keys::Ctime::Sum), sumEpoch) - sumEpoch);
    m.count = std::max(0, store.getWhole(name(ct.name), keyOf(ct, Keys::Ctime::Count), 0));
    const Keys::Section& tel = Keys::Ctel::kSection;
    m.telephoneYen = std::max(0, store.getWhole(name(tel.name), keyOf(tel, Keys::Ctel::Sum), 0));
    const Keys::Section& prb = Keys::Cprb::kSection;
    m.providerYen = std::max(0, store.getWhole(name(prb.name), keyOf(prb, Keys::Cprb::Sum), 0));
    m.receivedBytes = bytes(store, Keys::Cvol::RecvMonth);
    m.sentBytes = bytes(store, Keys::Cvol::SentMonth);
    return s;
}
