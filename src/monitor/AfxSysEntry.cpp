#include "monitor/AfxSys.h"

#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/PlanFigures.h"
#include "accounting/PlanStore.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "log/c_Log.h"
#include "monitor/Md_Tsl.h"
#include "monitor/Ras_.h"
#include "monitor/Services.h"
#include "ui/ViewForm.h"

#include <QComboBox>

void AfxSys::tmrEntry_Timer()
{
    if (m_busy > 0 || m_closed)
        return; // never inside a tick or a hang-up wait
    m_md.Ras->GetEnumEntries98();
    QString refilled;
    if (m_md.Ras->EntryCount() != m_state.KnownEntries) {
        refilled = Md_Tsl::FillEntryCombo(*m_md.Ras, *m_combo, m_ConnectIndex, true);
        m_state.KnownEntries = m_md.Ras->EntryCount();
    }
    m_md.Log->LogClose(); // the ticks go on while its questions are open
    if (m_closed)
        return;
    closeVolumeMonth();
    if (m_view && (m_md.Log->QueryTELLogClosed() || m_md.Log->QueryPRBLogClosed())) {
        m_view->ViewCtrlLeft({}, {}, m_md.Time->strAcc_Sum());
        m_view->ViewCtrlRight({}, providerTotalText(), telephoneTotalText());
        m_view->ViewCtrlPanel(refilled);
    }
    m_md.CostTEL->IsTELEHOTime(false);
    m_md.CostPRB->IsFixCostTime(false);
}

void AfxSys::closeVolumeMonth()
{
    const DateTime moment = now();
    m_volumeCheckDay = moment.dayNumber();
    // The first plan's month is c_Volume's; what it closed renews the plan.
    Plan& first = m_md.plans().plans.front();
    std::uint64_t closedBytes = 0;
    const auto chargeFor = [&first, &closedBytes, moment](std::uint64_t bytes) {
        closedBytes = bytes;
        return PlanFigures::evaluate(first, bytes, moment).chargeYen;
    };
    // A prepaid plan has no month: its bytes count over its whole span.
    bool closed = first.shape == Plan::Shape::Monthly && m_md.Volume->VolumeClose(chargeFor);
    if (closed)
        PlanMonth::renew(first, closedBytes);
    closed = m_md.PlanCount->close(m_md.AppOptions.MnthLog) || closed;
    // The carry-over and the data bought the closings changed.
    if (closed && m_md.CostVOL)
        m_md.Plans->apply(m_md.plans());
    // A new day: the days so far are kept, whatever comes of the next.
    m_md.Days->save();
    if (closed)
        showVolume();
}
