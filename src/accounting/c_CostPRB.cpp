/*
 * Estimates the provider's charge for one connection and adds it to the period's total.
 * StartCostCount, QueryCostCount and TerminateCostCount are called in that order for each
 * connection. Start charges the first unit and sets the unit clock, Query charges each later unit
 * at its boundary second, and Terminate moves m_cost into m_sumCost. A DailyBand decides whether
 * the fixed band is in force. The settings are read in the constructor and written in the
 * destructor, so m_limitMem and m_sumCost carry over from one run to the next.
 */
#include "accounting/c_CostPRB.h"

#include "accounting/Yen.h"
#include "core/SettingsFields.h"
#include "core/ValueText.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = SettingsKeys::Cprb;

// The three notices the fixed band shows, each opening with the same heading line.
DailyBand::Texts fixedTexts()
{
    const QString head = QStringLiteral("プロバイダ料金\r\n");
    return {head + QStringLiteral("固定時間に入ったよ。"),
            head + QStringLiteral("固定時間終了五分前！"),
            head + QStringLiteral("固定時間終了～。")};
}
} // namespace

struct c_CostPRB::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_CostPRB>>({
        {Keys::Plan, &c_CostPRB::m_mode},
        {Keys::UnitMinutes, &c_CostPRB::m_unitMin},
        {Keys::UnitYen, &c_CostPRB::m_unitYen},
        {Keys::CapYen, &c_CostPRB::m_capYen},
        {Keys::BaseYen, &c_CostPRB::m_baseCost},
        {Keys::IncludedHours, &c_CostPRB::m_baseLimit},
        {Keys::FixedIn, &c_CostPRB::m_fixIn},
        {Keys::FixedOut, &c_CostPRB::m_fixOut},
        {Keys::Sum, &c_CostPRB::m_sumCost},
        {Keys::CountedTime, &c_CostPRB::m_limitMem},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

c_CostPRB::c_CostPRB(SettingsStore& store, Clock& clock, InfoPopups& popups)
    : m_store(store), m_clock(clock), m_band(popups, fixedTexts())
{
    SettingLoad();
}

c_CostPRB::~c_CostPRB()
{
    SettingSave();
}

bool c_CostPRB::IsFixCostTime(bool m_PopUp)
{
    return m_band.check(m_clock.now(), m_fixIn, m_fixOut, m_PopUp);
}

bool c_CostPRB::inFixedBand(DateTime now)
{
    return m_band.check(now, m_fixIn, m_fixOut, false);
}

// Adds one unit to the counted time, which carries over across connections, and charges it only
// once the included hours are passed. With 10-minute units and 1 included hour, the count goes
// from 3000 to 3600 seconds at no charge, and from 3600 to 4200 seconds at the unit price.
void c_CostPRB::countUnit()
{
    m_limitMem += static_cast<std::int64_t>(m_unitMin) * 60;
    // The unit that crosses the included hours is charged; reaching them exactly is not.
    if (m_limitMem > static_cast<std::int64_t>(m_baseLimit) * 3600)
        m_cost = Yen::add(m_cost, m_unitYen);
}

// m_unitEnd is the boundary second that QueryCostCount compares the clock against.
void c_CostPRB::startUnitClock(DateTime from)
{
    m_unitStart = from;
    m_unitEnd = from.addSeconds(static_cast<std::int64_t>(m_unitMin) * 60);
}

// Metered charges the unit price straight away without adding to the counted time. FixedBand
// counts a unit only outside its band. The fully fixed plan returns before the unit clock is set,
// so QueryCostCount never charges a unit under it.
void c_CostPRB::StartCostCount()
{
    const DateTime now = m_clock.now();
    m_cost = 0;
    switch (m_mode) {
    case IncludedHours:
    case Cap:
        countUnit();
        break;
    case Metered:
        m_cost = m_unitYen;
        break;
    case FixedBand:
        if (!inFixedBand(now))
            countUnit();
        break;
    default: // fully fixed, or a plan number no plan has: no unit clock
        return;
    }
    startUnitClock(now);
}

void c_CostPRB::QueryCostCount()
{
    if (m_mode == Fixed) {
        m_cost = 0;
        return;
    }
    // An unknown plan number leaves the running cost as it stands.
    if (m_mode < IncludedHours || m_mode > FixedBand)
        return;
    const DateTime now = m_clock.now();
    // A unit is counted only by a poll within its boundary second, and only once.
    if (m_unitEnd - now != 0 || m_unitCharged) {
        m_unitCharged = false;
        return;
    }
    // The next unit starts at the boundary itself, not at now, so late polls do not shift the
    // later boundaries.
    startUnitClock(m_unitEnd);
    if (m_mode == Metered)
        m_cost = Yen::add(m_cost, m_unitYen);
    else if (m_mode != FixedBand || !inFixedBand(now))
        countUnit();
    m_unitCharged = true;
}

void c_CostPRB::TerminateCostCount()
{
    switch (m_mode) {
    case Fixed:
        m_sumCost = 0;
        break;
    case IncludedHours:
    case Metered:
    case FixedBand:
        m_sumCost = Yen::add(m_sumCost, m_cost);
        break;
    case Cap:
        // The cap holds only for the period's total, never during a connection.
        m_sumCost = Yen::add(m_sumCost, m_cost);
        // With a cap of 2000 yen, a total of 1800 plus a connection cost of 500 comes to 2300 and
        // is cut back to 2000.
        if (m_sumCost >= m_capYen)
            m_sumCost = m_capYen;
        break;
    default: // an unknown plan leaves the total alone
        break;
    }
    m_cost = 0;
}

void c_CostPRB::SetLimitMemInit(const QString& sH, const QString& sM, const QString& sS)
{
    const double h = ValueText::leadingNumber(sH);
    const double m = ValueText::leadingNumber(sM);
    const double s = ValueText::leadingNumber(sS);
    // A total below one, such as 0.5 seconds, leaves the counted time untouched.
    if (std::floor(h + m + s) <= 0)
        return;
    SetLimitMemZero();
    // Fractions (not entered by the dialog) are rounded to the nearest second.
    m_limitMem = std::max<std::int64_t>(0, std::llround(h * 3600 + m * 60 + s));
}

// Static, so it needs no instance. The default is parsed from the key's default text and falls
// back to 0 when there is none or it does not parse.
std::int32_t c_CostPRB::StoredBaseCost(const SettingsStore& store)
{
    // The key as SettingLoad reads it, its default included.
    const SettingsKeys::Key& key = Keys::kSection[Keys::BaseYen];
    const std::int32_t def =
        key.def ? ValueText::parseWhole(QString::fromLatin1(key.def)).value_or(0) : 0;
    return store.getWhole(SettingsFields::sectionName(Keys::kSection),
                          SettingsFields::keyName(Keys::kSection, Keys::BaseYen), def);
}

void c_CostPRB::SettingLoad()
{
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
}

void c_CostPRB::SettingSave()
{
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}
