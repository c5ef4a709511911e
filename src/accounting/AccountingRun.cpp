/*
 * Runs one connection's accounting through the controller's ticks by passing each phase to the
 * time counter, the data volume, both estimators and the alarm in a fixed order. The connection's
 * counters come from the injected reader on every start and query tick. Idle ticks only touch the
 * two estimators.
 */
#include "accounting/AccountingRun.h"

#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "core/ValueText.h"

AccountingRun::AccountingRun(c_Time& time, c_CostTEL& tel, c_CostPRB& prb, c_ConnTimeClose& alarm,
                             c_Volume& volume, CounterReader counters)
    : m_time(time), m_tel(tel), m_prb(prb), m_alarm(alarm), m_volume(volume),
      m_counters(std::move(counters))
{
}

std::optional<LinkCounters> AccountingRun::readCounters() const
{
    LinkCounters counters;
    // A failed read passes nothing to the volume counter rather than stale or zero counters.
    return m_counters(counters) ? std::optional<LinkCounters>(counters) : std::nullopt;
}

bool AccountingRun::counting() const
{
    return m_time.AccChk();
}

AccountingRun::Figures AccountingRun::start(double lagMs)
{
    m_time.StartQueryTick(lagMs);
    m_volume.StartCount(readCounters());
    m_alarm.ChkInitialize(true, false);
    m_tel.StartCostCount();
    m_prb.StartCostCount();
    // The charges are read after both estimators have started, so the first figures already hold
    // the first units.
    return {ValueText::kZeroTime, {}, {}, m_tel.TEL_Cost(), m_prb.PRB_Cost()};
}

AccountingRun::Figures AccountingRun::query(bool remaining)
{
    Figures f;
    f.time = m_time.QueryTickQuery(f.word);
    m_volume.QueryCount(readCounters());
    m_tel.QueryCostCount();
    m_prb.QueryCostCount();
    // The alarm is asked only after the time and both estimators have moved on, so its text
    // reflects this tick's figures.
    f.alarm = m_alarm.ChkQuery(remaining ? 1 : 0);
    f.telephone = m_tel.TEL_Cost();
    f.provider = m_prb.PRB_Cost();
    return f;
}

AccountingRun::Ended AccountingRun::end()
{
    // Taken before the terminate calls, so the result is the charges as they stood when the
    // connection ended.
    const Ended ended{m_tel.TEL_Cost(), m_prb.PRB_Cost()};
    m_time.EndQueryTick();
    m_volume.EndCount();
    m_tel.TerminateCostCount();
    m_prb.TerminateCostCount();
    m_alarm.TerminateQuery();
    return ended;
}

void AccountingRun::idle()
{
    m_tel.NoConnectQuery();
    m_prb.NoConnectQuery();
}
