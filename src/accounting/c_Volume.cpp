#include "accounting/c_Volume.h"

#include "accounting/ClosingDay.h"
#include "core/AppOptions.h"
#include "core/SettingsFields.h"
#include "core/SettingsStore.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/ProfileService.h"

#include <algorithm>

namespace {

namespace Keys = SettingsKeys::Cvol;
const QString kCrLf = QStringLiteral("\r\n");
// Stored reset days: 0 (none) and the configured days 1 to 28, plus one.
constexpr std::int32_t kMaxResetDay = 29;

// The date of the latest closing on or before today: the present month's start.
DateTime monthStart(bool lastDay, std::int32_t resetDay, DateTime today)
{
    const std::optional<DateTime> month =
        lastDay ? ClosingDay::monthEndDue(DateTime::zero(), today)
                : ClosingDay::fixedDayDue(DateTime::zero(), today, resetDay);
    if (!month)
        return DateTime::fromCivil(today.year(), today.month(), 1);
    if (lastDay)
        return *month;
    return ClosingDay::resetDateIn(month->year(), month->month(), resetDay).value_or(*month);
}

} // namespace

struct c_Volume::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_Volume>>({
        {Keys::RecvPrev, &c_Volume::m_recvPrev},
        {Keys::SentPrev, &c_Volume::m_sentPrev},
        {Keys::PrevKnown, &c_Volume::m_prevKnown},
        {Keys::RecvMonth, &c_Volume::m_recvMonth},
        {Keys::SentMonth, &c_Volume::m_sentMonth},
        {Keys::Since, &c_Volume::m_since},
        {Keys::MonthEnd, &c_Volume::m_lastDay},
        {Keys::ResetDay, &c_Volume::m_resetDay},
        {Keys::LastCheck, &c_Volume::m_lastCheck},
        {Keys::Record, &c_Volume::m_record},
        {Keys::NormalView, &c_Volume::m_normalView},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

c_Volume::c_Volume(SettingsStore& store, AppOptionsRecord& options, Clock& clock,
                   ProfileService& profile, MsgBox msgBox)
    : m_store(store), m_options(options), m_clock(clock), m_profile(profile),
      m_msgBox(std::move(msgBox))
{
    GetVolumeSetting();
}

c_Volume::~c_Volume()
{
    SaveVolumeSetting();
}

void c_Volume::GetVolumeSetting()
{
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
    if (m_resetDay < 0 || m_resetDay > kMaxResetDay)
        m_resetDay = 0;
    const DateTime today = m_clock.now().date();
    // A day after today is as wrong as none: the clock cannot have been there.
    const auto upToToday = [today](std::optional<DateTime> day) {
        return day && *day <= today ? day : std::nullopt;
    };
    m_lastCheck = upToToday(m_lastCheck).value_or(today);
    m_since = upToToday(m_since).value_or(monthStart(m_lastDay, m_resetDay, today));
}

void c_Volume::SaveVolumeSetting()
{
    // The running connection is not added, as with the connection time.
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}

void c_Volume::StartCount(const std::optional<LinkCounters>& reading)
{
    m_now.start(reading);
    m_counting = true;
}

void c_Volume::QueryCount(const std::optional<LinkCounters>& reading)
{
    if (m_counting)
        m_now.update(reading);
}

void c_Volume::EndCount()
{
    if (!m_counting)
        return;
    m_counting = false;
    m_prevKnown = m_now.known();
    m_recvPrev = m_prevKnown ? m_now.received() : 0;
    m_sentPrev = m_prevKnown ? m_now.sent() : 0;
    m_recvMonth = VolumeCounter::saturatingAdd(m_recvMonth, m_recvPrev);
    m_sentMonth = VolumeCounter::saturatingAdd(m_sentMonth, m_sentPrev);
}

std::uint64_t c_Volume::RecvNow() const
{
    return NowKnown() ? m_now.received() : 0;
}

std::uint64_t c_Volume::SentNow() const
{
    return NowKnown() ? m_now.sent() : 0;
}

bool c_Volume::NowKnown() const
{
    return m_counting && m_now.known();
}

std::uint64_t c_Volume::RecvMonth() const
{
    return VolumeCounter::saturatingAdd(m_recvMonth, RecvNow());
}

std::uint64_t c_Volume::SentMonth() const
{
    return VolumeCounter::saturatingAdd(m_sentMonth, SentNow());
}

std::uint64_t c_Volume::MonthBytes() const
{
    return VolumeCounter::saturatingAdd(RecvMonth(), SentMonth());
}

bool c_Volume::VolumeClose(const ChargeFor& chargeFor)
{
    const DateTime today = m_clock.now().date();
    const std::optional<DateTime> due =
        m_lastDay ? ClosingDay::monthEndDue(*m_lastCheck, today)
                  : ClosingDay::fixedDayDue(*m_lastCheck, today, m_resetDay);
    if (!due) {
        m_lastCheck = today;
        return false;
    }
    if (m_closeFailed || !draw(ClosingDay::monthKey(*due), chargeFor)) {
        m_closeFailed = true;
        return false;
    }
    m_since = m_lastDay
                  ? *due
                  : ClosingDay::resetDateIn(due->year(), due->month(), m_resetDay).value_or(*due);
    m_lastCheck = today;
    return true;
}

bool c_Volume::draw(const QString& section, const ChargeFor& chargeFor)
{
    if (m_options.MnthLog) {
        // Both keys are written and saved in one step before the month is
        // reset: the month starts again only when its figures are on the disk.
        const QString path = MnLogPath();
        bool written = m_profile.write(path, section, QStringLiteral("受信バイト数"),
                                       QString::number(m_recvMonth)) &&
                       m_profile.write(path, section, QStringLiteral("送信バイト数"),
                                       QString::number(m_sentMonth));
        if (written && chargeFor) {
            const std::int32_t yen =
                chargeFor(VolumeCounter::saturatingAdd(m_recvMonth, m_sentMonth));
            written =
                m_profile.write(path, section, QStringLiteral("通信量料金"), QString::number(yen));
        }
        if (written) {
            const auto failures = m_profile.flush();
            written = std::none_of(
                failures.begin(), failures.end(),
                [&path](const ProfileService::SaveFailure& f) { return f.path == path; });
        }
        if (!written) {
            m_msgBox(QStringLiteral("月間履歴を保存できませんでした。") + kCrLf + path + kCrLf +
                         QStringLiteral("データ量の積算値は初期化しませんでした。"),
                     MessageBoxService::Stop);
            return false;
        }
    }
    m_recvMonth = 0;
    m_sentMonth = 0;
    return true;
}

QString c_Volume::MnLogPath() const
{
    return m_store.GetAppDir() + QStringLiteral("MnLog.ini");
}
