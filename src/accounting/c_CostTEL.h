#pragma once

#include "accounting/DailyBand.h"
#include "common/DateTime.h"

#include <cstdint>

class Clock;
class InfoPopups;
class SettingsStore;

// Estimates the telephone charge: a price for every started unit, with one
// unit length and price by day and another in the night band (section CTEL).
// A night price of 0 is the flat-rate night plan.
class c_CostTEL {
public:
    c_CostTEL(SettingsStore& store, Clock& clock, InfoPopups& popups);
    ~c_CostTEL();
    c_CostTEL(const c_CostTEL&) = delete;
    c_CostTEL& operator=(const c_CostTEL&) = delete;

    void StartCostCount();
    void QueryCostCount();
    void TerminateCostCount();
    void NoConnectQuery();
    // Whether the night band is in force now; with m_PopUp it announces the
    // band's beginning, its last five minutes and its end.
    bool IsTELEHOTime(bool m_PopUp);

    std::int32_t TEL_Cost() const { return m_cost; }
    std::int32_t TEL_SumCost() const { return m_sumCost; }
    void set_TEL_SumCost(std::int32_t yen) { m_sumCost = yen; }

    std::int32_t cc_TELAddCostMin() const { return m_dayMin; }
    void set_cc_TELAddCostMin(std::int32_t v) { m_dayMin = v; }
    std::int32_t cc_TELAddCostMoneyPerMin() const { return m_dayYen; }
    void set_cc_TELAddCostMoneyPerMin(std::int32_t v) { m_dayYen = v; }
    std::int32_t cc_TELInMidnightTime() const { return m_nightIn; }
    void set_cc_TELInMidnightTime(std::int32_t v) { m_nightIn = v; }
    std::int32_t cc_TELEndMidnightTime() const { return m_nightOut; }
    void set_cc_TELEndMidnightTime(std::int32_t v) { m_nightOut = v; }
    std::int32_t cc_TELMidnightCostMin() const { return m_nightMin; }
    void set_cc_TELMidnightCostMin(std::int32_t v) { m_nightMin = v; }
    std::int32_t cc_TELMidnightCostMoneyPerMin() const { return m_nightYen; }
    void set_cc_TELMidnightCostMoneyPerMin(std::int32_t v) { m_nightYen = v; }
    std::int32_t cc_Mode() const { return m_mode; }
    void set_cc_Mode(std::int32_t v) { m_mode = v; }

    // The night band as last refreshed (the alarm reads its end).
    const DailyBand& nightBand() const { return m_band; }

    void SettingLoad();
    void SettingSave();

private:
    struct Settings; // binds the section's keys to the members
    std::int32_t unitMinutes(bool night) const { return night ? m_nightMin : m_dayMin; }
    std::int32_t unitPrice(bool night) const { return night ? m_nightYen : m_dayYen; }
    bool isNight(DateTime now);
    void startUnit(DateTime from, bool night);

    SettingsStore& m_store;
    Clock& m_clock;
    DailyBand m_band;

    std::int32_t m_dayMin = 0;
    std::int32_t m_dayYen = 0;
    std::int32_t m_nightIn = 0;
    std::int32_t m_nightOut = 0;
    std::int32_t m_nightMin = 0;
    std::int32_t m_nightYen = 0;
    std::int32_t m_mode = 0;

    std::int32_t m_cost = 0;
    std::int32_t m_sumCost = 0;
    DateTime m_unitStart;
    DateTime m_unitEnd;
    bool m_wasNight = false;
    bool m_unitCharged = false;
};
