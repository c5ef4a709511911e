/*
 * Keeps the CVOL section's byte counts: StartCount, QueryCount and EndCount drive a VolumeCounter
 * for the running connection, and EndCount moves its bytes into the previous connection and, when
 * it belongs to this month, into the month's totals. The month readers add the running connection
 * on top of the stored totals with saturating sums. VolumeClose hands the rule and the month to
 * VolumeClosing and clears the totals when it returns a new start date.
 */
#include "accounting/c_Volume.h"

#include "core/AppOptions.h"
#include "core/SettingsFields.h"
#include "core/SettingsStore.h"
#include "platform/Clock.h"

namespace {

namespace Keys = SettingsKeys::Cvol;
// Stored reset days: 0 (none) and the configured days 1 to 28, plus one.
constexpr std::int32_t kMaxResetDay = 29;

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
    : m_store(store), m_options(options), m_clock(clock), m_closing(profile, std::move(msgBox))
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
    // A stored day outside 0 to 29 reads as 0, none.
    if (m_resetDay < 0 || m_resetDay > kMaxResetDay)
        m_resetDay = 0;
    const DateTime today = m_clock.now().date();
    // A day after today is as wrong as none: the clock cannot have been there.
    const auto upToToday = [today](std::optional<DateTime> day) {
        return day && *day <= today ? day : std::nullopt;
    };
    m_lastCheck = upToToday(m_lastCheck).value_or(today);
    // A missing or future start becomes the start of the volume month holding today under the
    // present rule, so MonthSince can dereference m_since from here on.
    m_since = upToToday(m_since).value_or(VolumeClosing::monthStart(rule(), today));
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
    // Each new connection goes into the month until set_NowInMonth says otherwise.
    m_nowInMonth = true;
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
    // The previous connection is overwritten even when its counters were never read: unknown bytes
    // become 0, not the earlier connection's figures.
    m_prevKnown = m_now.known();
    m_recvPrev = m_prevKnown ? m_now.received() : 0;
    m_sentPrev = m_prevKnown ? m_now.sent() : 0;
    // A connection drawn from another plan, or from none, updates the previous figures but not
    // this month's.
    if (!m_nowInMonth)
        return;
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
    return VolumeCounter::saturatingAdd(m_recvMonth, m_nowInMonth ? RecvNow() : 0);
}

std::uint64_t c_Volume::SentMonth() const
{
    return VolumeCounter::saturatingAdd(m_sentMonth, m_nowInMonth ? SentNow() : 0);
}

std::uint64_t c_Volume::MonthBytes() const
{
    return VolumeCounter::saturatingAdd(RecvMonth(), SentMonth());
}

bool c_Volume::VolumeClose(const ChargeFor& chargeFor)
{
    const auto month = [&] {
        // The record holds only the finished connections' totals, without the running one; the yen
        // stays empty without chargeFor.
        VolumeClosing::Month m{m_recvMonth, m_sentMonth, std::nullopt, {}};
        if (chargeFor)
            m.yen = chargeFor(VolumeCounter::saturatingAdd(m_recvMonth, m_sentMonth));
        return m;
    };
    const std::optional<DateTime> since = m_closing.check(
        rule(), *m_lastCheck, m_clock.now().date(), m_options.MnthLog, MnLogPath(), month);
    if (!since)
        return false;
    m_recvMonth = 0;
    m_sentMonth = 0;
    m_since = since;
    return true;
}

QString c_Volume::MnLogPath() const
{
    return VolumeClosing::historyPath(m_store.GetAppDir());
}
