#include "monitor/AfxSys.h"

#include "accounting/c_Time.h"
#include "monitor/BusyScope.h"
#include "monitor/Md_Tsl.h"
#include "monitor/PopupMenu.h"
#include "monitor/Services.h"
#include "shell/c_ShellExec.h"
#include "ui/ViewForm.h"
#include "ui/vx3defmd.h"

#include <QWidget>

namespace {

// Runs an item's work unless the last run of it has not ended: it waits in a
// box (a program or the history window that cannot be started, a hang-up in
// progress), whose loop delivers the next clicks of the tray's menu. The
// windows the menu opens bring themselves forward instead (AfxSys::Windows).
template <class Work> void unlessRunning(bool& running, Work work)
{
    if (running)
        return;
    running = true;
    work();
    running = false;
}

} // namespace

void AfxSys::connectMenu()
{
    m_menu->setAvailable(bool(m_windows.showOptions), bool(m_windows.showVersion),
                         bool(m_md.ShellExec));
    m_menu->setHistoryAvailable(bool(m_windows.showHistory));
    m_menu->setBoughtAvailable(bool(m_windows.showBought));
    connect(m_menu, &PopupMenu::browserChosen, this, [this](int i) {
        unlessRunning(m_menuRunning.browser, [&] {
            m_md.ShellExec->ShellAppExec(i, QStringLiteral("http"), m_md.ShellExec->BrowseAddress(),
                                         false);
        });
    });
    connect(m_menu, &PopupMenu::mailerChosen, this, [this](int i) {
        unlessRunning(m_menuRunning.mailer, [&] {
            m_md.ShellExec->ShellAppExec(i, QStringLiteral("mailto"), QStringLiteral("mailto:"),
                                         true);
        });
    });
    connect(m_menu, &PopupMenu::disconnectChosen, this, &AfxSys::disconnectAll);
    connect(m_menu, &PopupMenu::inTrayChosen, this, &AfxSys::FuncInTray);
    connect(m_menu, &PopupMenu::topMostToggled, this, &AfxSys::toggleTopMost);
    connect(m_menu, &PopupMenu::switchViewChosen, this, &AfxSys::switchView);
    connect(m_menu, &PopupMenu::optionsChosen, this, &AfxSys::ViewOpt);
    connect(m_menu, &PopupMenu::versionChosen, this, &AfxSys::ViewVerDialog);
    connect(m_menu, &PopupMenu::historyChosen, this, &AfxSys::ViewHistory);
    connect(m_menu, &PopupMenu::boughtChosen, this, [this] {
        if (m_windows.showBought)
            m_windows.showBought(); // once: a second call brings it forward
    });
    connect(m_menu, &PopupMenu::quitChosen, this, &AfxSys::quit);
    // The buttons of the alarms' notifications do what the menu's items do.
    m_md.Notices.setActions([this](NoticeAction action) {
        if (m_closed || m_md.released())
            return; // a button pressed on the desktop after the program's end
        if (action == NoticeAction::Disconnect)
            disconnectAll();
        else
            ViewHistory();
    });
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
    unlessRunning(m_menuRunning.disconnect, [this] {
        BusyScope busy(m_busy);
        Md_Tsl::DisconnectAll(*m_md.Ras, m_view.get(), true);
    });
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

void AfxSys::ViewHistory()
{
    // Modeless and owned by no view, as the options dialog: the ticks go on.
    // An open window comes forward; the box that says it cannot open is the
    // one thing here with a loop of its own.
    if (m_windows.showHistory)
        unlessRunning(m_menuRunning.history, [this] { m_windows.showHistory(); });
}

void AfxSys::FuncInTray()
{
    setViewVisible(false);
}
