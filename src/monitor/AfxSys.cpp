/*
 * Builds the controller and brings it up. The constructor wires the half-second timer and the
 * menu. Form_Load then connects the instance channel, the entry combo and the tray, creates the
 * accounting run and the view, and starts both timers before FunctionSetUp runs the closing checks
 * and fills the view. The helpers at the end turn the clock and the cost objects into the texts
 * the view shows.
 */
#include "monitor/AfxSys.h"

#include "accounting/AccountingRun.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "core/SettingsFields.h"
#include "core/SettingsStore.h"
#include "log/c_Log.h"
#include "monitor/AfxSysHost.h"
#include "monitor/Md_Tsl.h"
#include "monitor/NtfyIcon.h"
#include "monitor/PopupMenu.h"
#include "monitor/Ras_.h"
#include "monitor/Services.h"
#include "platform/Clock.h"
#include "platform/InstanceChannel.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QComboBox>
#include <QWidget>

AfxSys::AfxSys(Services& md, InstanceChannel& channel, Windows windows, QObject* parent)
    : QObject(parent), m_md(md), m_channel(channel), m_windows(std::move(windows)),
      m_combo(std::make_unique<QComboBox>()), m_host(std::make_unique<Host>(*this)),
      m_menu(new PopupMenu(this))
{
    // 500 ms per tick; m_tmrEntry is a TickShare of 2, so the entry check runs on every second
    // tick.
    m_tmr.setInterval(500);
    connect(&m_tmr, &QTimer::timeout, this, &AfxSys::tmr_Timer);
    connectMenu();
}

AfxSys::~AfxSys()
{
    // Clears the notice actions when the controller goes, so Notices is left holding none of them.
    m_md.Notices.setActions({});
}

void AfxSys::Form_Load()
{
    // Commands from another instance go to LinkExecute, and questions to Answer; both stay live
    // from here on.
    m_channel.listen([this](const QString& command) { return LinkExecute(command); });
    m_channel.answer([this](const QString& question) { return Answer(question); });
    // The selected entry index comes from the Def section's SelectedEntry key, and is 0 when the
    // key is absent.
    m_ConnectIndex = m_md.Store->getWhole(
        SettingsKeys::Def::kSection.name,
        SettingsFields::keyName(SettingsKeys::Def::kSection, SettingsKeys::Def::SelectedEntry), 0);
    Md_Tsl::FillEntryCombo(*m_md.Ras, *m_combo, m_ConnectIndex, true);
    connect(m_md.Ntfy.get(), &NtfyIcon::leftPressed, this, &AfxSys::trayLeftPress);
    connect(m_md.Ntfy.get(), &NtfyIcon::rightPressed, this, &AfxSys::trayRightPress);
    connect(m_md.Ntfy.get(), &NtfyIcon::menuAboutToShow, this, &AfxSys::prepareMenu);
    m_md.Ntfy->setMenu(m_menu->menu());
    m_md.Ntfy->sniAdd(this, 0, m_iconId, QStringLiteral("監視中"));
    m_run = std::make_unique<AccountingRun>(
        *m_md.Time, *m_md.CostTEL, *m_md.CostPRB, *m_md.ConnTimeClose, *m_md.Volume,
        [this](LinkCounters& counters) { return m_md.Ras->ReadCounters(counters); });
    createView(m_md.AppOptions.Start);
    // The view is hidden only when start-up asks for it and a tray exists. Without a tray it is
    // always shown, so the program stays reachable.
    setViewVisible(!m_md.AppOptions.StartUp || !m_md.Ntfy->trayAvailable());
    // The watching starts before the closing check, whose question may wait
    // for a person.
    m_tmrEntry.start();
    // Both timers run before FunctionSetUp, so the ticks go on while a closing question waits.
    m_tmr.start();
    FunctionSetUp();
    vx3defmd::FitInScreen(m_view->window());
}

void AfxSys::FunctionSetUp()
{
    vx3defmd::SetTopMost(m_view->window(), m_md.AppOptions.WndPos);
    // The volume month closes first: it asks nothing, and the ticks that run
    // while the charge closings' questions are open must find the volume
    // alarm's month already closed, not last month's total.
    closeVolumeMonth();
    m_md.Log->LogClose();
    // Only the normal view shows the set-up panel; the easy view stops after the closing checks.
    if (!isNormalView())
        return;
    // The time and date are blanked only when AccChk is true and GetIP is set. Otherwise "12:34"
    // is padded to 8 characters, "12:34   ", and the date to 12.
    const bool blank = m_md.Time->AccChk() && m_md.AppOptions.GetIP;
    m_state.SetUpTime = blank ? QString(8, u' ') : timeOfDay().leftJustified(8);
    m_state.SetUpDate = blank ? QString(12, u' ') : dateToday().leftJustified(12);
    m_view->ViewCtrlLeft({}, {}, m_md.Time->strAcc_Sum());
    m_view->ViewCtrlRight({}, providerTotalText(), telephoneTotalText());
    showVolume();
    m_view->ViewCtrlPanel({}, m_state.SetUpTime, m_state.SetUpDate);
}

ViewHost& AfxSys::viewHost()
{
    return *m_host;
}

DateTime AfxSys::now() const
{
    return m_md.platform.clock.now();
}

QString AfxSys::timeOfDay() const
{
    return now().toHourMinute();
}

QString AfxSys::dateToday() const
{
    return now().toDateText();
}

QString AfxSys::providerTotalText() const
{
    return QString::number(m_md.CostPRB->PRB_SumWithBase());
}

QString AfxSys::telephoneTotalText() const
{
    return QString::number(m_md.CostTEL->TEL_SumCost());
}
