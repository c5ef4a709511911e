/*
 * Times each connection against the injected clock: StartQueryTick backdates the start by the
 * given lag and counts the connection, QueryTickQuery and NowSeconds read the running time, and
 * EndQueryTick adds the finished time to the period's sum. The count, sum and rest limit are
 * loaded in the constructor and saved in the destructor through the CTIME field table.
 */
#include "accounting/c_Time.h"

#include "core/SettingsFields.h"
#include "core/ValueText.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = SettingsKeys::Ctime;
}

struct c_Time::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_Time>>({
        {Keys::Count, &c_Time::m_accCount},
        {Keys::RestLimit, &c_Time::m_restLimit},
        {Keys::Sum, &c_Time::m_accSum},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

c_Time::c_Time(SettingsStore& store, Clock& clock) : m_store(store), m_clock(clock)
{
    m_accStart = m_accFinish = m_clock.now();
    SettingLoad();
}

c_Time::~c_Time()
{
    SettingSave();
}

void c_Time::StartQueryTick(double SetTimeLagMSec)
{
    // The lag comes in milliseconds and is rounded to the nearest second, with zero or negative
    // meaning none: 1500 ms gives floor(2.0) = 2 s, 1499 ms gives 1 s.
    const std::int64_t lag =
        SetTimeLagMSec <= 0 ? 0
                            : static_cast<std::int64_t>(std::floor(SetTimeLagMSec / 1000 + 0.5));
    const DateTime now = m_clock.now();
    m_accFinish = now;
    m_accStart = now.addSeconds(-lag);
    m_accChk = true;
    ++m_accCount;
}

QString c_Time::QueryTickQuery(QString& MsgString)
{
    MsgString = QStringLiteral("経過");
    return ValueText::timeText(m_clock.now() - m_accStart);
}

std::int64_t c_Time::NowSeconds() const
{
    return m_accChk ? std::max<std::int64_t>(0, m_clock.now() - m_accStart) : 0;
}

QString c_Time::EndQueryTick()
{
    m_accFinish = m_clock.now();
    m_accChk = false;
    // A clock set back during the connection would give a negative time: count it as none.
    const std::int64_t duration = std::max<std::int64_t>(0, m_accFinish - m_accStart);
    m_oldConnect = ValueText::timeText(duration);
    m_oldSeconds = duration;
    m_accSum += duration;
    // Moving the start up to the finish makes a later QueryTickQuery read the time since this end,
    // not the ended connection again.
    m_accStart = m_accFinish;
    return m_oldConnect;
}

void c_Time::SetAccSumZero()
{
    m_accSum = 0;
    m_accCount = 0;
}

void c_Time::SetAccSumInit(const QString& sH, const QString& sM, const QString& sS)
{
    const double h = ValueText::leadingNumber(sH);
    const double m = ValueText::leadingNumber(sM);
    const double s = ValueText::leadingNumber(sS);
    // When the three numbers add up to less than one second (0, 0, 0.5 floors to 0), the sum and
    // count stay as they were; otherwise both are reset first.
    if (std::floor(h + m + s) <= 0)
        return;
    SetAccSumZero();
    // Fractions (not entered by the dialog) are rounded to the nearest second.
    m_accSum = std::max<std::int64_t>(0, std::llround(h * 3600 + m * 60 + s));
}

QString c_Time::strAcc_Sum() const
{
    return ValueText::timeText(m_accSum);
}

void c_Time::SettingLoad()
{
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
}

void c_Time::SettingSave()
{
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}
