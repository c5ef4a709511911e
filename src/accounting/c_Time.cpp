#include "accounting/c_Time.h"

#include "core/SettingsStore.h"
#include "core/ValueText.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kSection = QStringLiteral("CTIME");
}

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

QString c_Time::EndQueryTick()
{
    m_accFinish = m_clock.now();
    m_accChk = false;
    // A clock set back during the connection would give a negative time: count it as none.
    const std::int64_t duration = std::max<std::int64_t>(0, m_accFinish - m_accStart);
    m_oldConnect = ValueText::timeText(duration);
    m_accSum += duration;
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
    m_accCount = m_store.getWhole(kSection, "Count", 0);
    const DateTime epoch = DateTime::sumEpoch();
    m_accSum = std::max<std::int64_t>(0, m_store.getDateTime(kSection, "Sum", epoch) - epoch);
    m_restLimit = m_store.getReal(kSection, "LimitDBL", 15);
}

void c_Time::SettingSave()
{
    m_store.putWhole(kSection, "Count", m_accCount);
    m_store.putReal(kSection, "LimitDBL", m_restLimit);
    m_store.putDateTime(kSection, "Sum", DateTime::sumEpoch().addSeconds(m_accSum));
}
