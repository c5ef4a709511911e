#include "monitor/AfxSys.h"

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
    m_volumeCheckDay = now().dayNumber();
    const c_CostVOL* plan = m_md.CostVOL.get();
    const auto chargeFor = [plan](std::uint64_t bytes) { return plan->VOL_Cost(bytes); };
    if (m_md.Volume->VolumeClose(plan ? c_Volume::ChargeFor(chargeFor) : c_Volume::ChargeFor()))
        showVolume();
}
