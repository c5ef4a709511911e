#include "monitor/AfxSys.h"

#include "accounting/AccountingRun.h"
#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "core/MdMain.h"
#include "core/Md_Tsl.h"
#include "core/SettingsStore.h"
#include "core/ValueText.h"
#include "core/vx3defmd.h"
#include "log/c_Log.h"
#include "monitor/NtfyIcon.h"
#include "monitor/PopupMenu.h"
#include "monitor/Ras_.h"
#include "net/ip_.h"
#include "platform/Clock.h"
#include "platform/InstanceChannel.h"
#include "platform/MessageBoxService.h"
#include "shell/c_ShellExec.h"
#include "ui/ViewForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace {

// Counts a running piece of work that ticks must not interleave with.
class BusyScope {
public:
    explicit BusyScope(int& busy) : m_busy(busy) { ++m_busy; }
    ~BusyScope() { --m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
};

const QString kNormal = QStringLiteral("frmNMain");
using ValueText::kZeroTime;

} // namespace

AfxSys::AfxSys(MdMain& md, InstanceChannel& channel, Windows windows, QObject* parent)
    : QObject(parent), m_md(md), m_channel(channel), m_windows(std::move(windows)),
      m_combo(std::make_unique<QComboBox>()), m_menu(new PopupMenu(this))
{
    m_tmr.setInterval(500);
    m_tmrEntry.setInterval(1022);
    connect(&m_tmr, &QTimer::timeout, this, &AfxSys::tmr_Timer);
    connect(&m_tmrEntry, &QTimer::timeout, this, &AfxSys::tmrEntry_Timer);
    m_menu->setAvailable(bool(m_windows.showOptions), bool(m_windows.showVersion),
                         bool(m_md.ShellExec));
    connect(m_menu, &PopupMenu::browserChosen, this, [this](int i) {
        m_md.ShellExec->ShellAppExec(i, QStringLiteral("http"), m_md.ShellExec->BrowseAddress(),
                                     false);
    });
    connect(m_menu, &PopupMenu::mailerChosen, this, [this](int i) {
        m_md.ShellExec->ShellAppExec(i, QStringLiteral("mailto"), QStringLiteral("mailto:"), true);
    });
    connect(m_menu, &PopupMenu::disconnectChosen, this, &AfxSys::disconnectAll);
    connect(m_menu, &PopupMenu::inTrayChosen, this, &AfxSys::FuncInTray);
    connect(m_menu, &PopupMenu::topMostToggled, this, &AfxSys::toggleTopMost);
    connect(m_menu, &PopupMenu::switchViewChosen, this, &AfxSys::switchView);
    connect(m_menu, &PopupMenu::optionsChosen, this, &AfxSys::ViewOpt);
    connect(m_menu, &PopupMenu::versionChosen, this, &AfxSys::ViewVerDialog);
    connect(m_menu, &PopupMenu::quitChosen, this, &AfxSys::quit);
}

AfxSys::~AfxSys() = default;

bool AfxSys::Form_Initialize()
{
    if (m_channel.claim())
        return true;
    m_channel.send(QStringLiteral("exec"), 1000);
    m_md.platform.clock.sleepMs(1000);
    return false;
}

void AfxSys::Form_Load()
{
    m_channel.listen([this](const QString& command) { return LinkExecute(command); });
    m_ConnectIndex = m_md.Store->getWhole("DEF", "Connect", 0);
    Md_Tsl::FillEntryCombo(*m_md.Ras, *m_combo, m_ConnectIndex, true);
    connect(m_md.Ntfy.get(), &NtfyIcon::leftPressed, this, &AfxSys::trayLeftPress);
    connect(m_md.Ntfy.get(), &NtfyIcon::rightPressed, this, &AfxSys::trayRightPress);
    m_md.Ntfy->sniAdd(this, 0, m_iconId, QStringLiteral("監視中"));
    m_run = std::make_unique<AccountingRun>(*m_md.Time, *m_md.CostTEL, *m_md.CostPRB,
                                            *m_md.ConnTimeClose);
    createView(m_md.AppOptions.Start);
    setViewVisible(!m_md.AppOptions.StartUp || !m_md.Ntfy->trayAvailable());
    // The watching starts before the closing check, whose question may wait
    // for a person.
    m_tmrEntry.start();
    m_tmr.start();
    FunctionSetUp();
    vx3defmd::FitInScreen(m_view->window());
}

void AfxSys::FunctionSetUp()
{
    vx3defmd::SetTopMost(m_view->window(), m_md.AppOptions.WndPos);
    m_md.Log->LogClose();
    if (!isNormalView())
        return;
    const bool blank = m_md.Time->AccChk() && m_md.AppOptions.GetIP;
    m_state.SetUpTime = blank ? QString(8, u' ') : timeOfDay().leftJustified(8);
    m_state.SetUpDate = blank ? QString(12, u' ') : dateToday().leftJustified(12);
    m_view->ViewCtrlLeft({}, {}, m_md.Time->strAcc_Sum());
    m_view->ViewCtrlRight({}, providerTotalText(), telephoneTotalText());
    m_view->ViewCtrlPanel({}, m_state.SetUpTime, m_state.SetUpDate);
}

void AfxSys::tmr_Timer()
{
    if (m_busy > 0 || m_closed)
        return; // a tick never runs inside another or a hang-up wait
    m_md.MessageBoxes.hold();
    {
        BusyScope busy(m_busy);
        tick();
    }
    // A box the tick raised is shown now that it has finished; the next ticks
    // run while it is open.
    m_md.MessageBoxes.release();
}

void AfxSys::tick()
{
    QString status;
    int state = 0;
    double lag = 0;
    m_state.Connected = false;
    for (int i = 0; i < m_combo->count(); ++i) {
        if (m_md.Ras->SeekEnumConns(m_combo->itemText(i), state, status, lag)) {
            m_combo->setCurrentIndex(i);
            m_view->setComboListIndex(i);
            m_state.Connected = true;
            break;
        }
    }
    m_md.IsConnect = m_state.Connected;
    m_md.CostTEL->IsTELEHOTime(false);
    const bool counting = m_run->counting();
    if (m_state.Connected && counting)
        tickConnected(status);
    else if (m_state.Connected)
        tickFirst(status, lag);
    else if (counting)
        tickEnded(status);
    else
        tickIdle();
    m_md.CostTEL->IsTELEHOTime(m_md.AppOptions.T_Pop);
    m_md.CostPRB->IsFixCostTime(m_md.AppOptions.P_Pop);
    if (m_view)
        m_view->CvIcon();
}

void AfxSys::tickConnected(const QString& status)
{
    const AccountingRun::Figures f = m_run->query(m_md.AppOptions.Rest);
    m_state.TimeText = f.time;
    m_state.TimeWord = f.word;
    m_state.AlarmText = f.alarm;
    if (!m_view)
        return; // the alarm may have closed the program
    if (isNormalView()) {
        m_view->ViewCtrlLeft(m_state.TimeText);
        m_view->ViewCtrlRight(QString::number(f.telephone), QString::number(f.provider));
        if (m_md.AppOptions.GetIP) {
            QString host;
            QString address;
            m_md.Ip->Get_ip(host, address);
            m_view->ViewCtrlPanel(status, host, address);
        } else {
            m_view->ViewCtrlPanel(status, timeOfDay(), dateToday());
        }
    } else {
        m_view->ViewCtrlLeft(m_state.TimeText, m_state.AlarmText);
    }
    m_view->cTmmResponce(QStringLiteral(" - ") + m_state.TimeWord);
    m_state.Blink = !m_state.Blink;
    setIcon(m_state.Blink ? kIconBlink : kIconOn);
    modifyTray(m_state.TimeText);
}

void AfxSys::tickFirst(const QString& status, double lag)
{
    const AccountingRun::Figures f = m_run->start(lag);
    m_StartText = now().toText();
    m_tmrEntry.stop();
    if (m_md.AppOptions.AutoE && isNormalView())
        switchView();
    m_view->ViewCtrlLeft(f.time);
    m_view->ViewCtrlRight(QString::number(f.telephone), QString::number(f.provider));
    m_view->ViewCtrlPanel(status);
    if (m_md.AppOptions.Connect && m_md.Ntfy->trayAvailable()) {
        setViewVisible(false);
    } else {
        setViewVisible(true);
        vx3defmd::SetTopMost(m_view->window(), true);
    }
    setIcon(kIconOn);
    modifyTray(kZeroTime);
}

void AfxSys::tickEnded(const QString& status)
{
    m_view->ViewCtrlPanel(status);
    QCoreApplication::processEvents();
    m_run->end();
    if (isNormalView()) {
        m_view->ViewCtrlLeft(QStringLiteral(" "), m_md.Time->OldConnect(), m_md.Time->strAcc_Sum());
        m_view->ViewCtrlRight(QStringLiteral(" "), providerTotalText(), telephoneTotalText());
        m_view->ViewCtrlPanel(QStringLiteral("Ready"), timeOfDay(), dateToday());
    } else {
        m_view->ViewCtrlLeft(QStringLiteral(" "), kZeroTime);
    }
    m_view->cTmmResponce(QString());
    setIcon(kIconIdle);
    modifyTray(m_md.Time->OldConnect());
    m_EndText = now().toText();
    m_md.Log->WriteConnLog(m_StartText, m_EndText);
    m_tmrEntry.start();
    m_view->Refresh();
}

void AfxSys::tickIdle()
{
    m_view->ViewCtrlPanel(kNotConnected, timeOfDay(), dateToday());
    modifyTray(QStringLiteral("未接続 // 累計時間：") + m_md.Time->strAcc_Sum());
    m_run->idle();
}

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
    if (m_view && (m_md.Log->QueryTELLogClosed() || m_md.Log->QueryPRBLogClosed())) {
        m_view->ViewCtrlLeft({}, {}, m_md.Time->strAcc_Sum());
        m_view->ViewCtrlRight({}, providerTotalText(), telephoneTotalText());
        m_view->ViewCtrlPanel(refilled);
    }
    m_md.CostTEL->IsTELEHOTime(false);
    m_md.CostPRB->IsFixCostTime(false);
}

bool AfxSys::LinkExecute(const QString& command)
{
    if (command.left(4).toLower() != QStringLiteral("exec"))
        return false;
    if (m_view && !Md_Tsl::DialogOpen(m_view.get())) {
        setViewVisible(true);
        vx3defmd::SetTopMost(m_view->window(), true);
        m_view->window()->raise();
        m_view->window()->activateWindow();
    }
    return true;
}

bool AfxSys::QueryUnload(CloseReason reason)
{
    if (m_closed)
        return true;
    if (reason == CloseReason::WindowClose) {
        setViewVisible(false);
        return false;
    }
    if (reason == CloseReason::ProgramUnload) {
        if (m_asking)
            return false; // this close is already asking its questions
        if (m_busy > 0) {
            // Asked for from inside a tick or a hang-up wait: closed once it is over.
            QTimer::singleShot(100, this, [this] { QueryUnload(CloseReason::ProgramUnload); });
            return false;
        }
        askToHangUp();
        if (m_closed)
            return true;
        // Closed as the quit closes it: its position and entry index are saved.
        if (m_view) {
            vx3defmd::SetTopMost(m_view->window(), false);
            closeView();
        }
    }
    BusyScope busy(m_busy);
    m_closed = true;
    m_tmr.stop();
    m_tmrEntry.stop();
    // One last tick, so that a connection that has just ended is counted and logged.
    m_md.MessageBoxes.hold();
    tick();
    if (reason == CloseReason::ProgramUnload) {
        m_md.MessageBoxes.release();
    } else {
        // Nobody is there to read a box while the system shuts down.
        for (const QString& text : m_md.MessageBoxes.releaseUnshown())
            qWarning("tessa: %s", qPrintable(text));
    }
    QCoreApplication::processEvents();
    m_view->SaveSub();
    m_run.reset();
    m_md.ReleaseAll();
    m_view.reset();
    emit finished();
    return true;
}

void AfxSys::askToHangUp()
{
    m_asking = true;
    // The questions wait for a person while the ticks go on, so an entry is
    // sought again after the answer: the line may have ended meanwhile.
    for (int i = 0; i < m_combo->count() && !m_closed; ++i) {
        const QString name = m_combo->itemText(i);
        if (!seek(name))
            continue;
        const QString question = QStringLiteral("接続中　：") + m_md.Ras->Entry() +
                                 QStringLiteral("\r\n 切断しますか？");
        const int answer = vx3defmd::ApiMsgBox(
            m_md.MessageBoxes, question, MessageBoxService::YesNo | MessageBoxService::Question);
        if (answer == MessageBoxService::Unanswered)
            break; // the program is ending: the lines stay up
        if (answer != MessageBoxService::Yes || m_closed || !seek(name))
            continue;
        BusyScope busy(m_busy);
        m_view->ViewCtrlPanel(m_md.Ras->Entry() + QStringLiteral(": 終了処理中."));
        QCoreApplication::processEvents();
        m_md.Ras->HangUp();
    }
    m_asking = false;
}

bool AfxSys::seek(const QString& entry)
{
    int state = 0;
    QString status;
    double lag = 0;
    return m_md.Ras->SeekEnumConns(entry, state, status, lag);
}

void AfxSys::createView(bool easy)
{
    m_view = m_windows.createView(easy, *this);
    m_md.CurView = m_view.get();
    m_view->window()->show();
}

void AfxSys::closeView()
{
    if (!m_view)
        return;
    m_view->window()->hide();
    m_view->SaveSub();
    vx3defmd::SetTopMost(m_view->window(), false);
}

void AfxSys::switchView()
{
    const bool toEasy = isNormalView();
    const QString tag = m_view ? m_view->Tag() : QString(); // the dialog-open mark stays
    closeView();
    m_md.CurView = nullptr;
    m_view.reset();
    createView(toEasy);
    m_view->setTag(tag);
}

void AfxSys::toggleTopMost(bool checked)
{
    m_md.AppOptions.WndPos = checked;
    vx3defmd::SetTopMost(m_view->window(), checked);
}

void AfxSys::disconnectAll()
{
    BusyScope busy(m_busy);
    Md_Tsl::DisconnectAll(*m_md.Ras, m_view.get(), true);
}

void AfxSys::quit()
{
    // The view is closed after the questions but kept, so the close request's
    // last calls act on its last state and the stored position is the one it
    // had at quit.
    QueryUnload(CloseReason::ProgramUnload);
}

void AfxSys::ViewOpt()
{
    if (!m_windows.showOptions)
        return;
    // Owned by no view: a tick may replace the view while the dialog is open
    // (the easy view at a connection's start), and would take the dialog with it.
    m_windows.showOptions(nullptr);
    if (!m_closed) // the program may have ended while the dialog was open
        FunctionSetUp();
}

void AfxSys::ViewVerDialog()
{
    if (m_windows.showVersion)
        m_windows.showVersion(nullptr); // as the options dialog
}

void AfxSys::FuncInTray()
{
    setViewVisible(false);
}

void AfxSys::extendAlarm()
{
    m_md.ConnTimeClose->ChkInitialize(true, false);
}

void AfxSys::showEnumIP(QWidget* owner)
{
    if (m_windows.showEnumIP)
        m_windows.showEnumIP(owner);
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

void AfxSys::showPopupMenu(const QPoint& globalPos)
{
    prepareMenu();
    m_menu->popupAt(globalPos);
}

void AfxSys::prepareMenu()
{
    m_menu->prepare(m_md.AppOptions.WndPos, m_md.Time->AccChk(),
                    m_view && m_view->window()->isVisible());
}

int AfxSys::entryListIndex() const
{
    return m_combo->currentIndex();
}

QIcon AfxSys::currentIcon() const
{
    return m_windows.icon ? m_windows.icon(m_iconId) : QIcon();
}

QString AfxSys::fillEntryCombo(QComboBox& list, int index, bool reportEmpty)
{
    return Md_Tsl::FillEntryCombo(*m_md.Ras, list, index, reportEmpty);
}

QString AfxSys::cumulativeTimeText() const
{
    return m_md.Time->strAcc_Sum();
}

QString AfxSys::providerTotalText() const
{
    return QString::number(static_cast<qint64>(m_md.CostPRB->PRB_SumCost()) +
                           m_md.CostPRB->cc_PRBBaseCost());
}

QString AfxSys::telephoneTotalText() const
{
    return QString::number(m_md.CostTEL->TEL_SumCost());
}

bool AfxSys::wndPos() const
{
    return m_md.AppOptions.WndPos;
}
bool AfxSys::getIP() const
{
    return m_md.AppOptions.GetIP;
}
void AfxSys::setGetIP(bool on)
{
    m_md.AppOptions.GetIP = on;
}
DateTime AfxSys::now() const
{
    return m_md.platform.clock.now();
}
SettingsStore& AfxSys::settings()
{
    return *m_md.Store;
}

bool AfxSys::isNormalView() const
{
    return m_view && m_view->Name() == kNormal;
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

void AfxSys::setViewVisible(bool visible)
{
    if (m_view)
        m_view->window()->setVisible(visible);
}

QString AfxSys::timeOfDay() const
{
    return now().toHourMinute();
}
QString AfxSys::dateToday() const
{
    return now().toDateText();
}
