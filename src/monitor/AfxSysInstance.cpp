/*
 * Keeps the program to one running copy and answers outside questions about it. Form_Initialize
 * claims the instance channel. If another copy holds it, this start passes "exec" to that copy and
 * ends. LinkExecute is how the running copy handles that command: it shows and raises its view.
 * Answer replies only to "status", with statusReport's JSON. statusReport reads the live figures
 * only while a connection is being counted. It always adds the month's totals, volume and plans.
 */
#include "monitor/AfxSys.h"

#include "accounting/AccountingRun.h"
#include "accounting/PlanCounting.h"
#include "accounting/PlanText.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "core/SettingsStore.h"
#include "history/BillingPeriod.h"
#include "history/StatusReport.h"
#include "log/c_Log.h"
#include "monitor/Md_Tsl.h"
#include "monitor/Ras_.h"
#include "monitor/Services.h"
#include "platform/Clock.h"
#include "platform/InstanceChannel.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QComboBox>
#include <QWidget>

bool AfxSys::Form_Initialize()
{
    // Winning the claim makes this the one running copy, and the start goes on.
    if (m_channel.claim())
        return true;
    // The claim alone decides: whether the running one answers or not, this
    // start counts nothing.
    if (!m_channel.send(QStringLiteral("exec"), 1000))
        qWarning("tessa: another Tessa runs with these settings and did not answer; this start "
                 "ends");
    // The pause comes after the send whatever its outcome, and this start then ends.
    m_md.platform.clock.sleepMs(1000);
    return false;
}

bool AfxSys::LinkExecute(const QString& command)
{
    // Only the first four letters are compared, without case, so "EXEC" and "exec now" are both
    // accepted.
    if (command.left(4).toLower() != QStringLiteral("exec"))
        return false;
    // With the dialog-open mark set, nothing is raised, but the command still counts as handled
    // and returns true.
    if (m_view && !Md_Tsl::DialogOpen(m_view.get())) {
        setViewVisible(true);
        vx3defmd::SetTopMost(m_view->window(), true);
        m_view->window()->raise();
        m_view->window()->activateWindow();
    }
    return true;
}

std::optional<QByteArray> AfxSys::Answer(const QString& question) const
{
    // Any question other than "status" gets no answer, so the caller can tell it apart from an
    // empty report.
    if (question != QStringLiteral("status"))
        return std::nullopt;
    return statusReport().json();
}

StatusReport AfxSys::statusReport() const
{
    StatusReport r;
    r.home = m_md.Store->GetAppDir();
    // A line that is up but not yet counted, as on the tick that first finds it, is reported as
    // not connected.
    r.connected = m_state.Connected && m_run && m_run->counting();
    // While connected, the entry of the connection counted: the list may
    // still show the entry chosen before it.
    r.entry = r.connected && m_md.Ras ? m_md.Ras->Entry() : m_combo->currentText();
    if (r.connected) {
        r.seconds = m_md.Time->NowSeconds();
        r.telephoneYen = m_md.CostTEL->TEL_Cost();
        r.providerYen = m_md.CostPRB->PRB_Cost();
        // The byte counts stay unset until the volume source knows them, instead of reading as
        // zero.
        if (m_md.Volume && m_md.Volume->NowKnown()) {
            r.receivedBytes = m_md.Volume->RecvNow();
            r.sentBytes = m_md.Volume->SentNow();
        }
    }
    if (m_md.Volume) { // the volume month holds the running connection too
        const c_Volume& volume = *m_md.Volume;
        const VolumeText::Plan plan = volumePlan();
        r.monthReceivedBytes = volume.RecvMonth();
        r.monthSentBytes = volume.SentMonth();
        // Without CostVOL, volumePlan returns a default plan, so its charge and daily figures are
        // left out.
        if (m_md.CostVOL) {
            r.monthVolumeYen = plan.chargeYen;
            r.allowanceLeftPerDayBytes = plan.leftPerDay;
        }
        if (plan.allowanceBytes > 0) {
            const std::uint64_t used = volume.MonthBytes();
            r.allowanceBytes = static_cast<std::uint64_t>(plan.allowanceBytes);
            // The remainder is clamped at zero. For example, an allowance of 1000 bytes with 1200
            // used gives 0, and with 400 used gives 600.
            r.allowanceLeftBytes = used >= *r.allowanceBytes ? 0 : *r.allowanceBytes - used;
        }
    }
    if (m_md.PlanCount) {
        const PlanBook& book = m_md.plans();
        const DateTime moment = now();
        // The loop index is the plan's index in PlanCounting, so the book's order is the report's
        // order.
        for (std::size_t i = 0; i < book.plans.size(); ++i) {
            const Plan& plan = book.plans[i];
            const PlanCounting::Reading reading =
                m_md.PlanCount->reading(static_cast<int>(i), moment);
            r.plans.push_back(StatusReport::PlanStatus::of(plan, PlanText::name(plan), reading.used,
                                                           reading.figures, reading.window));
        }
    }
    const c_Log& log = *m_md.Log;
    // The telephone closing day marks the month when the time totals close with it; otherwise the
    // provider's closing day does.
    const BillingPeriod period = log.TimeSumCloseFlag()
                                     ? BillingPeriod(log.TELCloseisLastDay(), log.TELCloseDay())
                                     : BillingPeriod(log.PRBCloseisLastDay(), log.PRBCloseDay());
    // The running totals belong to the month of the last closing check.
    r.month = period.month(log.lastCheckDate());
    // The month totals are filled whether or not a line is up.
    r.monthSeconds = m_md.Time->AccSumSeconds();
    r.monthCount = m_md.Time->FinishedCount();
    r.monthTelephoneYen = m_md.CostTEL->TEL_SumCost();
    r.monthProviderYen = m_md.CostPRB->PRB_SumCost();
    r.monthProviderWithBaseYen = m_md.CostPRB->PRB_SumWithBase();
    return r;
}
