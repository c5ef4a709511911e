#include "monitor/AfxSys.h"

#include "accounting/VolumeText.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "monitor/AfxSysHost.h"
#include "monitor/Md_Tsl.h"
#include "monitor/NtfyIcon.h"
#include "monitor/Services.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QWidget>

namespace {
const QString kNormal = QStringLiteral("frmNMain");
} // namespace

void AfxSys::createView(bool easy)
{
    m_view = m_windows.createView(easy, *m_host);
    m_md.CurView = m_view.get();
    m_view->window()->show();
    showVolume();
}

void AfxSys::closeView()
{
    if (!m_view)
        return;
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
    if (!isNormalView() || !m_md.Volume->NormalShowsVolume())
        return;
    m_view->ViewCtrlVolume(VolumeText::figures(*m_md.Volume, volumePlan()));
}

VolumeText::Plan AfxSys::volumePlan() const
{
    VolumeText::Plan plan;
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
    QObject* window = nullptr; // zero keeps what the icon was added with
    std::int32_t id = 0;
    std::int32_t icon = m_iconId;
    QString tips = tip;
    m_md.Ntfy->sniModify(window, id, icon, tips);
}

void AfxSys::trayLeftPress()
{
    prepareMenu();
    if (!m_view || Md_Tsl::DialogOpen(m_view.get()))
        return;
    const bool visible = !m_view->window()->isVisible();
    setViewVisible(visible);
    vx3defmd::SetTopMost(m_view->window(), visible);
}

void AfxSys::trayRightPress(const QPoint& globalPos)
{
    showPopupMenu(globalPos);
}
