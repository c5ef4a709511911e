#pragma once

#include "accounting/AccountingRun.h"
#include "accounting/VolumeText.h"
#include "common/DateTime.h"
#include "monitor/ConnectionState.h"
#include "monitor/TickShare.h"
#include "ui/ViewHost.h"

#include <QIcon>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class InstanceChannel;
class Services;
class PopupMenu;
class QComboBox;
class QPoint;
class QWidget;
class ViewForm;
struct StatusReport;

// The hidden controller: polls the dial-up entries every half second, drives the
// accounting through the life of a connection, feeds the current view and the
// tray icon, and runs the menu's operations. The views reach it through its
// view host (AfxSysHost.h).
class AfxSys : public QObject {
    Q_OBJECT
public:
    // The windows the controller opens; an empty function leaves its item disabled.
    struct Windows {
        std::function<std::unique_ptr<ViewForm>(bool easy, ViewHost& host)> createView;
        // Modal; while one is open, a call brings it forward (the tray's menu
        // is served inside its loop, where a panel may click again).
        std::function<void(QWidget* owner)> showOptions;
        std::function<void(QWidget* owner)> showVersion;
        std::function<void(QWidget* owner)> showEnumIP; // modeless
        std::function<void()> showHistory;              // modeless, owned by nobody
        std::function<void()> showBought;               // modal, owned by nobody
        std::function<QIcon(int id)> icon;
    };
    enum class CloseReason { WindowClose, ProgramUnload, SystemShutdown };

    static constexpr int kIconIdle = 101;
    static constexpr int kIconOn = 102;
    static constexpr int kIconBlink = 103;
    inline static const QString kNotConnected = QStringLiteral("未接続");

    AfxSys(Services& md, InstanceChannel& channel, Windows windows, QObject* parent = nullptr);
    ~AfxSys() override;

    // The creation check: false when another instance runs; it has then been sent
    // "exec" and this one must end at once without saving.
    bool Form_Initialize();
    void Form_Load();
    void tmr_Timer();
    void tmrEntry_Timer();
    void FunctionSetUp();
    bool LinkExecute(const QString& command);
    // The answer to a question on the single-instance channel: "status" gives
    // the live state as one line of JSON.
    std::optional<QByteArray> Answer(const QString& question) const;
    StatusReport statusReport() const;
    // True when the close goes ahead; everything is then saved and finished()
    // emitted. The program's own close first asks, for each connected entry,
    // whether to hang up; the ticks go on while it asks.
    bool QueryUnload(CloseReason reason);

    // Menu operations.
    void switchView();
    void toggleTopMost(bool checked);
    void disconnectAll();
    void quit();
    void ViewOpt();
    void ViewVerDialog();
    void ViewHistory();
    void FuncInTray();
    // Prepares the pop-up menu and opens it with its right edge at globalPos.
    void showPopupMenu(const QPoint& globalPos);
    // Tray icon.
    void trayLeftPress();
    void trayRightPress(const QPoint& globalPos);

    ViewHost& viewHost();
    ViewForm* CurView() const { return m_view.get(); }
    const ConnectionState& state() const { return m_state; }
    int iconId() const { return m_iconId; }
    QComboBox& Combo1() { return *m_combo; }
    PopupMenu& mnuPopUp() { return *m_menu; }
    bool tmrEntryActive() const { return m_tmrEntry.isActive(); }
    bool tmrActive() const { return m_tmr.isActive(); }

signals:
    void finished();

private:
    class Host;

    void connectMenu();
    void tick();
    void tickConnected(const QString& status);
    void tickFirst(const QString& status, double lag);
    void tickEnded(const QString& status);
    // A connection that began and ended between two ticks, counted whole.
    void tickWhole(const EndedConnection& ended);
    void tickIdle();
    // The volume alarm looks at the month's bytes after the accounting of every tick.
    void checkVolumeAlarm();
    // The record takes the moments the connection log took: one connection
    // has one start and one end in both files.
    void writeRecord(const AccountingRun::Ended& ended, DateTime start, DateTime end);
    // The volume month's closing check; once a day while connected, as the
    // entry timer that runs it otherwise stops during a connection.
    void closeVolumeMonth();
    // Gives the normal view the present data volume while it shows volume.
    void showVolume();
    // What the volume plan makes of the month's bytes so far: the first plan's.
    VolumeText::Plan volumePlan() const;
    // The same of the plan the entry in use draws from, for the tip and the
    // view; the first plan's as before while it is the only one, of no new shape.
    VolumeText::Plan entryVolumePlan() const;
    void askToHangUp();
    bool seek(const QString& entry);
    void createView(bool easy);
    void closeView();
    bool isNormalView() const;
    void setIcon(int id);
    void modifyTray(const QString& tip);
    void prepareMenu();
    void setViewVisible(bool visible);
    DateTime now() const;
    QString timeOfDay() const;
    QString dateToday() const;
    QString providerTotalText() const;  // PRB_SumWithBase
    QString telephoneTotalText() const; // TEL_SumCost

    Services& m_md;
    InstanceChannel& m_channel;
    Windows m_windows;
    std::unique_ptr<QComboBox> m_combo;
    std::unique_ptr<Host> m_host; // outlives the view, which keeps a reference
    std::unique_ptr<ViewForm> m_view;
    PopupMenu* m_menu;
    QTimer m_tmr;
    // About once a second, on every second tick: the two share one wake-up.
    TickShare m_tmrEntry{2};
    std::unique_ptr<AccountingRun> m_run;
    ConnectionState m_state;
    int m_ConnectIndex = 0;
    int m_iconId = kIconIdle;
    DateTime m_startMoment; // of the connection being counted; m_StartText is its text
    QString m_StartText;
    QString m_EndText;
    std::int64_t m_volumeCheckDay = -1; // the day of the last volume closing check
    int m_busy = 0;                     // a tick, a close request or a hang-up wait is running
    bool m_asking = false;              // the close request's questions are open
    // The menu's items whose work is running (AfxSysMenu.cpp).
    struct {
        bool browser = false;
        bool mailer = false;
        bool disconnect = false;
        bool history = false;
    } m_menuRunning;
    bool m_closed = false;
};
