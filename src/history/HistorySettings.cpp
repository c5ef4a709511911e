#include "history/HistorySettings.h"

#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "history/HistoryParse.h"
#include "history/RecordFile.h"
#include "log/ConnLog.h"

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

std::optional<std::uint64_t> bytes(const SettingsStore& store, const QString& key)
{
    const QString v =
        store.GetIniString(QString::fromUtf16(HistorySettings::kVolumeSection), key, QString())
            .trimmed();
    return HistoryParse::decimal(QStringView(v));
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
    s.recordPath = RecordFile::pathBeside(s.logPath);

    const Keys::Section& clog = Keys::Clog::kSection;
    const QString clogName = name(clog.name);
    s.telephonePeriod = periodOf(store, clogName, keyOf(clog, Keys::Clog::TelMonthEnd),
                                 keyOf(clog, Keys::Clog::TelResetDay));
    s.providerPeriod = periodOf(store, clogName, keyOf(clog, Keys::Clog::PrbMonthEnd),
                                keyOf(clog, Keys::Clog::PrbResetDay));
    s.timePeriod = store.getFlag(clogName, keyOf(clog, Keys::Clog::TimeWithTel), true)
                       ? s.telephonePeriod
                       : s.providerPeriod;
    const QString vol = QString::fromUtf16(kVolumeSection);
    s.volumePeriod = periodOf(store, vol, QStringLiteral("CloseBL"), QStringLiteral("CloseDay"));

    const QString plan =
        store.GetIniString(QString::fromUtf16(kPlanSection), QStringLiteral("AllowMB"), QString())
            .trimmed();
    if (const auto mb = HistoryParse::decimal(QStringView(plan)); mb && *mb < (1ULL << 40))
        s.allowanceBytes = *mb * 1000 * 1000;

    MonthRecord& m = s.current;
    m.month = s.timePeriod.month(now);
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
    m.receivedBytes = bytes(store, QStringLiteral("RecvMonth"));
    m.sentBytes = bytes(store, QStringLiteral("SentMonth"));
    return s;
}
