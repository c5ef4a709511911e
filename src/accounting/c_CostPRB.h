#pragma once

#include "accounting/DailyBand.h"
#include "common/DateTime.h"

#include <QString>
#include <cstdint>

class Clock;
class InfoPopups;
class SettingsStore;

// Estimates the provider's charge beyond its base charge under one of five
// plans (section CPRB): 0 fully fixed, 1 fixed with included hours, 2 capped,
// 3 fully metered, 4 fixed within a daily band. The time counted against the
// included hours (LimitMem) grows by whole units.
class c_CostPRB {
public:
    c_CostPRB(SettingsStore& store, Clock& clock, InfoPopups& popups);
    ~c_CostPRB();
    c_CostPRB(const c_CostPRB&) = delete;
    c_CostPRB& operator=(const c_CostPRB&) = delete;

    void StartCostCount();
    void QueryCostCount();
    void TerminateCostCount();
    void NoConnectQuery() {} // the estimate does not change while idle
    // Whether the fixed-charge band is in force now; with m_PopUp it announces
    // the band's beginning, its last five minutes and its end.
    bool IsFixCostTime(bool m_PopUp);
    void SetLimitMemInit(const QString& sH, const QString& sM, const QString& sS);
    void SetLimitMemZero() { m_limitMem = 0; }

    std::int32_t PRB_Cost() const { return m_cost; }
    // The running total of the period, the figure the closing writes to the
    // monthly history; the base fee is not in it.
    std::int32_t PRB_SumCost() const { return m_sumCost; }
    void set_PRB_SumCost(std::int32_t yen) { m_sumCost = yen; }
    // The period's charge with the monthly base fee, as the normal view shows
    // it; every other reader of that figure (status, history) takes it from here.
    std::int64_t PRB_SumWithBase() const { return WithBaseCost(m_sumCost, m_baseCost); }
    static std::int64_t WithBaseCost(std::int64_t sum, std::int32_t baseCost)
    {
        return sum + baseCost;
    }
    // The base fee of the stored plan, for readers of the settings that run no
    // accounting (the command line's history).
    static std::int32_t StoredBaseCost(const SettingsStore& store);
    std::int64_t LimitMem() const { return m_limitMem; } // seconds

    std::int32_t cc_Mode() const { return m_mode; }
    void set_cc_Mode(std::int32_t v) { m_mode = v; }
    std::int32_t cc_PRBBaseCost() const { return m_baseCost; }
    void set_cc_PRBBaseCost(std::int32_t v) { m_baseCost = v; }
    std::int32_t cc_PRBBaseLimit() const { return m_baseLimit; }
    void set_cc_PRBBaseLimit(std::int32_t v) { m_baseLimit = v; }
    std::int32_t cc_PRBAddCostMin() const { return m_unitMin; }
    void set_cc_PRBAddCostMin(std::int32_t v) { m_unitMin = v; }
    std::int32_t cc_PRBAddCostMoneyPerMin() const { return m_unitYen; }
    void set_cc_PRBAddCostMoneyPerMin(std::int32_t v) { m_unitYen = v; }
    std::int32_t cc_PRBAddCostLimit() const { return m_capYen; }
    void set_cc_PRBAddCostLimit(std::int32_t v) { m_capYen = v; }
    std::int32_t cc_PRBInFixCost() const { return m_fixIn; }
    void set_cc_PRBInFixCost(std::int32_t v) { m_fixIn = v; }
    std::int32_t cc_PRBEndFixCost() const { return m_fixOut; }
    void set_cc_PRBEndFixCost(std::int32_t v) { m_fixOut = v; }

    void SettingLoad();
    void SettingSave();

private:
    struct Settings; // binds the section's keys to the members
    enum Plan { Fixed = 0, IncludedHours = 1, Cap = 2, Metered = 3, FixedBand = 4 };
    bool inFixedBand(DateTime now);
    void countUnit();
    void startUnitClock(DateTime from);

    SettingsStore& m_store;
    Clock& m_clock;
    DailyBand m_band;

    std::int32_t m_mode = 0;
    std::int32_t m_baseCost = 0;
    std::int32_t m_baseLimit = 0;
    std::int32_t m_unitMin = 0;
    std::int32_t m_unitYen = 0;
    std::int32_t m_capYen = 0;
    std::int32_t m_fixIn = 0;
    std::int32_t m_fixOut = 0;

    std::int32_t m_cost = 0;
    std::int32_t m_sumCost = 0;
    std::int64_t m_limitMem = 0;
    DateTime m_unitStart;
    DateTime m_unitEnd;
    bool m_unitCharged = false;
};
