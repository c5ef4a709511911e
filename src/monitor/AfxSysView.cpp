#include "monitor/AfxSys.h"

#include "accounting/PlanCounting.h"
#include "accounting/PlanText.h"
#include "accounting/VolumeText.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "monitor/AfxSysHost.h"
#include "monitor/Md_Tsl.h"
#include "monitor/NtfyIcon.h"
#include "monitor/Services.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QComboBox>
#include <QWidget>

namespace {
// The name the normal view reports; any other name is taken as the easy view.
const QString kNormal = QStringLiteral("frmNMain");

// One plan every entry draws from, with nothing the single plan of before lacked.
bool asBefore(const PlanBook& book)
{
    // Any entry-to-plan mapping, or more than one plan, rules out the old single-plan display.
    if (book.plans.size() != 1 || !book.entryPlan.isEmpty())
        return false;
    const Plan& p = book.plans.front();
    return p.name.isEmpty() && p.shape == Plan::Shape::Monthly && p.stepCount == 0 &&
           !p.carryOver && p.bought.empty() && p.rolling.limit == 0 && p.fixedYen == 0;
}
} // namespace

void AfxSys::createView(bool easy)
{
    // The view receives the host, not the controller, and becomes the current view for the shared
    // state.
    m_view = m_windows.createView(easy, *m_host);
    m_md.CurView = m_view.get();
    m_view->window()->show();
    showVolume();
}

void AfxSys::closeView()
{
    if (!m_view)
        return;
    // The view is hidden and saved but not destroyed; the caller resets m_view itself when it
    // replaces it.
    m_view->window()->hide();
    m_view->SaveSub();
    vx3defmd::SetTopMost(m_view->window(), false);
}

bool AfxSys::isNormalView() const
{
    return m_view && m_view->Name() == kNormal;
}

void AfxSys::showVolume()
{
    // The easy view has no volume panel, and the normal view shows one only while that option is
    // on.
    if (!isNormalView() || !m_md.Volume->NormalShowsVolume())
        return;
    m_view->ViewCtrlVolume(VolumeText::figures(*m_md.Volume, entryVolumePlan()));
}

VolumeText::Plan AfxSys::volumePlan() const
{
    VolumeText::Plan plan;
    // Without a volume cost, the default plan goes out unchanged: no allowance, no charge, no
    // daily figure.
    if (!m_md.CostVOL)
        return plan;
    const c_CostVOL& vol = *m_md.CostVOL;
    const c_Volume& volume = *m_md.Volume;
    const std::uint64_t month = volume.MonthBytes();
    plan.allowanceBytes = vol.AllowanceBytes();
    plan.leftPerDay = vol.LeftPerDay(month, now(), volume.CloseIsLastDay(), volume.CloseDay());
    plan.chargeYen = vol.VOL_Cost(month);
    return plan;
}

VolumeText::Plan AfxSys::entryVolumePlan() const
{
    const PlanBook& book = m_md.plans();
    // A book shaped like the single plan of before (one unnamed monthly plan, with no steps,
    // carry-over, purchases, rolling limit or fixed price) falls back to the volume cost's
    // figures. The same happens when no plan counting exists.
    if (asBefore(book) || !m_md.PlanCount)
        return volumePlan();
    VolumeText::Plan shown;
    // While connected, the plan the running connection draws from; the
    // combo may then name another entry, as the search that fills it stops
    // at the first entry whose status reads as connected.
    const int index = m_md.PlanCount->counting() ? m_md.PlanCount->running()
                                                 : book.planOf(m_combo->currentText());
    // An entry mapped to no plan shows only that word, with every figure left at its default.
    if (index == PlanBook::kNoPlan) {
        shown.name = QStringLiteral("プランなし");
        return shown;
    }
    const Plan& plan = book.plans[static_cast<std::size_t>(index)];
    const DateTime moment = now();
    // Used bytes and figures come from the counting for this plan at one moment, so the allowance
    // and the remainder agree.
    const PlanCounting::Reading reading = m_md.PlanCount->reading(index, moment);
    const PlanFigures& figures = reading.figures;
    const std::uint64_t used = reading.used;
    shown.name = PlanText::name(plan);
    shown.used = used;
    shown.allowanceBytes = static_cast<std::int64_t>(figures.allowance);
    shown.leftPerDay = figures.leftPerDay;
    // Only the blocks past the allowance are told as "超過"; a price or a step is not.
    if (figures.step < 0 && plan.over == c_CostVOL::PerBlock)
        shown.chargeYen = c_CostVOL::BlockCharge(used, figures.allowance, plan.blockMB,
                                                 plan.blockYen, plan.capYen);
    shown.carried = PlanText::carried(figures);
    shown.rolling = PlanText::rolling(reading.window, moment);
    return shown;
}

void AfxSys::setViewVisible(bool visible)
{
    if (m_view)
        m_view->window()->setVisible(visible);
}

void AfxSys::setIcon(int id)
{
    m_iconId = id;
}

void AfxSys::modifyTray(const QString& tip)
{
    // Zero window and id leave the icon's registration as it was, so only the icon and the tip
    // change. setIcon merely stores the id, and the tray shows it at the next call here.
    QObject* window = nullptr; // zero keeps what the icon was added with
    std::int32_t id = 0;
    std::int32_t icon = m_iconId;
    QString tips = tip;
    m_md.Ntfy->sniModify(window, id, icon, tips);
}

void AfxSys::trayLeftPress()
{
    prepareMenu();
    // The menu is prepared even while a dialog is open, but the view is then neither shown nor
    // hidden.
    if (!m_view || Md_Tsl::DialogOpen(m_view.get()))
        return;
    // Showing makes the view topmost and hiding clears it, so a left press toggles both together.
    const bool visible = !m_view->window()->isVisible();
    setViewVisible(visible);
    vx3defmd::SetTopMost(m_view->window(), visible);
}

void AfxSys::trayRightPress(const QPoint& globalPos)
{
    showPopupMenu(globalPos);
}
