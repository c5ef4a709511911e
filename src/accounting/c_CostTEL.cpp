#include "accounting/c_CostTEL.h"

#include "accounting/Yen.h"
#include "core/SettingsFields.h"
#include "platform/Clock.h"

namespace {
namespace Keys = SettingsKeys::Ctel;

DailyBand::Texts nightTexts()
{
    return {QStringLiteral("深夜時間に入ったよ。"), QStringLiteral("深夜時間終了五分前！"),
            QStringLiteral("深夜時間終了～。")};
}
} // namespace

struct c_CostTEL::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_CostTEL>>({
        {Keys::Mode, &c_CostTEL::m_mode},
        {Keys::DayMinutes, &c_CostTEL::m_dayMin},
        {Keys::DayYen, &c_CostTEL::m_dayYen},
        {Keys::NightIn, &c_CostTEL::m_nightIn},
        {Keys::NightOut, &c_CostTEL::m_nightOut},
        {Keys::NightMinutes, &c_CostTEL::m_nightMin},
        {Keys::NightYen, &c_CostTEL::m_nightYen},
        {Keys::Sum, &c_CostTEL::m_sumCost},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

c_CostTEL::c_CostTEL(SettingsStore& store, Clock& clock, InfoPopups& popups)
    : m_store(store), m_clock(clock), m_band(popups, nightTexts())
{
    SettingLoad();
    // The period is noted from the hours just read: noted from the empty band
    // before them, a line already up in the night band would be charged a day
    // unit at its first query. The band times themselves are computed at the
    // first check.
    m_wasNight = DailyBand::holds(m_clock.now(), m_nightIn, m_nightOut);
}

c_CostTEL::~c_CostTEL()
{
    SettingSave();
}

bool c_CostTEL::IsTELEHOTime(bool m_PopUp)
{
    return m_band.check(m_clock.now(), m_nightIn, m_nightOut, m_PopUp);
}

bool c_CostTEL::isNight(DateTime now)
{
    return m_band.check(now, m_nightIn, m_nightOut, false);
}

void c_CostTEL::startUnit(DateTime from, bool night)
{
    m_unitStart = from;
    m_unitEnd = from.addSeconds(static_cast<std::int64_t>(unitMinutes(night)) * 60);
}

void c_CostTEL::StartCostCount()
{
    const DateTime now = m_clock.now();
    const bool night = isNight(now);
    m_cost = Yen::add(m_cost, unitPrice(night)); // the first unit is charged at once
    startUnit(now, night);
}

void c_CostTEL::QueryCostCount()
{
    const DateTime now = m_clock.now();
    const bool night = isNight(now);
    if (night == m_wasNight) {
        // A unit is charged only by a poll within its boundary second, and only once.
        if (m_unitEnd - now == 0 && !m_unitCharged) {
            startUnit(m_unitEnd, night);
            m_cost = Yen::add(m_cost, unitPrice(night));
            m_unitCharged = true;
        } else {
            m_unitCharged = false;
        }
    } else {
        // The unit in progress is cut off at the change of period and charged at
        // the old period's price; a new unit starts now.
        m_cost = Yen::add(m_cost, unitPrice(m_wasNight));
        startUnit(now, night);
    }
    m_wasNight = night;
}

void c_CostTEL::TerminateCostCount()
{
    m_sumCost = Yen::add(m_sumCost, m_cost);
    m_cost = 0;
}

void c_CostTEL::NoConnectQuery()
{
    m_wasNight = IsTELEHOTime(false);
}

void c_CostTEL::SettingLoad()
{
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
}

void c_CostTEL::SettingSave()
{
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}
