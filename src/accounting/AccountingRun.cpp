#include "accounting/AccountingRun.h"

#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "core/ValueText.h"

AccountingRun::AccountingRun(c_Time& time, c_CostTEL& tel, c_CostPRB& prb, c_ConnTimeClose& alarm)
    : m_time(time), m_tel(tel), m_prb(prb), m_alarm(alarm)
{
}

bool AccountingRun::counting() const
{
    return m_time.AccChk();
}

AccountingRun::Figures AccountingRun::start(double lagMs)
{
    m_time.StartQueryTick(lagMs);
    m_alarm.ChkInitialize(true, false);
    m_tel.StartCostCount();
    m_prb.StartCostCount();
    return {ValueText::kZeroTime, {}, {}, m_tel.TEL_Cost(), m_prb.PRB_Cost()};
}

AccountingRun::Figures AccountingRun::query(bool remaining)
{
    Figures f;
    f.time = m_time.QueryTickQuery(f.word);
    m_tel.QueryCostCount();
    m_prb.QueryCostCount();
    f.alarm = m_alarm.ChkQuery(remaining ? 1 : 0);
    f.telephone = m_tel.TEL_Cost();
    f.provider = m_prb.PRB_Cost();
    return f;
}

void AccountingRun::end()
{
    m_time.EndQueryTick();
    m_tel.TerminateCostCount();
    m_prb.TerminateCostCount();
    m_alarm.TerminateQuery();
}

void AccountingRun::idle()
{
    m_tel.NoConnectQuery();
    m_prb.NoConnectQuery();
}
