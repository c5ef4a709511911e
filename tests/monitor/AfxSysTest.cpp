#include "monitor/ControllerFixture.h"

#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_Volume.h"
#include "core/MessageRoutines.h"
#include "history/StatusReport.h"
#include "monitor/PopupMenu.h"
#include "monitor/Ras_.h"
#include "platform/MessageBoxService.h"
#include "platform/ShellService.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

TEST_F(ControllerFixture, LoadListsEntriesAddsTheIconAndShowsTheNormalView)
{
    start({"A", "B"}, "[DEF]\r\nConnect=1\r\n");
    EXPECT_EQ(createdViews, QStringList{"frmNMain"});
    EXPECT_EQ(afx->Combo1().count(), 2);
    EXPECT_EQ(afx->viewHost().entryListIndex(), 1);
    EXPECT_EQ(tip(), QString::fromUtf8("監視中"));
    EXPECT_TRUE(view->window()->isVisible());
    EXPECT_TRUE(afx->tmrActive());
    EXPECT_TRUE(afx->tmrEntryActive());
}

TEST_F(ControllerFixture, FourCasesInOrder)
{
    start({"A"});
    EXPECT_EQ(tick(), QStringList{"Panel(未接続|" + hm() + '|' + ymd() + ')'});
    EXPECT_EQ(tip(), QString::fromUtf8("未接続 // 累計時間：0000:00:00"));
    EXPECT_EQ(afx->iconId(), AfxSys::kIconIdle);

    connect(7, "A");
    // The first telephone unit is charged at once; the provider's plan charges nothing yet.
    QStringList first = tick();
    EXPECT_EQ(first, (QStringList{"Left(0000:00:00||)", "Right(10|0|)",
                                  QString::fromUtf8("Panel( 接続||)")}));
    EXPECT_EQ(tip(), "0000:00:00");
    EXPECT_EQ(afx->iconId(), AfxSys::kIconOn);
    EXPECT_FALSE(afx->tmrEntryActive());
    EXPECT_TRUE(md->IsConnect);
    EXPECT_EQ(view->comboListIndex(), 0);

    QStringList second = tick();
    EXPECT_EQ(second, (QStringList{"Left(0000:00:00||)", "Right(10|0|)",
                                   QString::fromUtf8("Panel( 接続|") + hm() + '|' + ymd() + ')',
                                   QString::fromUtf8("Resp( - 経過)")}));
    EXPECT_EQ(afx->iconId(), AfxSys::kIconBlink);
    tick();
    EXPECT_EQ(afx->iconId(), AfxSys::kIconOn);
    EXPECT_EQ(tip(), "0000:00:01");

    fake.dialUp.drop(7);
    QStringList ended = tick();
    EXPECT_EQ(ended.first(), QString::fromUtf8("Panel( ポート操作中||)"));
    // The provider total holds the base charge of 1800 yen.
    EXPECT_EQ(ended.mid(1),
              (QStringList{"Left( |0000:00:01|0000:00:01)", "Right( |1800|10)",
                           "Panel(Ready|" + hm() + '|' + ymd() + ')', "Resp()", "Refresh"}));
    EXPECT_EQ(tip(), "0000:00:01");
    EXPECT_EQ(afx->iconId(), AfxSys::kIconIdle);
    EXPECT_TRUE(afx->tmrEntryActive());
    EXPECT_EQ(md->Time->Acc_Count(), 1);
    EXPECT_EQ(tick(), QStringList{"Panel(未接続|" + hm() + '|' + ymd() + ')'});
}

TEST_F(ControllerFixture, EasyViewGetsTimeAndAlarmOnly)
{
    start({"A"}, "[EFRM]\r\nStart=True\r\n");
    EXPECT_EQ(createdViews, QStringList{"frmEMain"});
    connect(1, "A");
    tick();
    const QStringList later = tick();
    ASSERT_EQ(later.size(), 2);
    // The alarm counts from the start of the connection, as the time does.
    EXPECT_EQ(later[0], "Left(0000:00:01|0000:00:01|)");
    EXPECT_EQ(later[1], QString::fromUtf8("Resp( - 経過)"));
    fake.dialUp.drop(1);
    const QStringList ended = tick();
    EXPECT_EQ(ended.mid(1), (QStringList{"Left( |0000:00:00|)", "Resp()", "Refresh"}));
}

TEST_F(ControllerFixture, SixSecondsOfDiallingStartTheCountThreeSecondsEarly)
{
    start({"A"});
    connect(3, "A", 2);
    for (int i = 0; i < 12; ++i)
        tick();
    connect(3, "A", 4);
    tick();
    EXPECT_TRUE(md->Time->AccChk());
    QString word;
    EXPECT_EQ(md->Time->QueryTickQuery(word), "0000:00:03");
}

TEST_F(ControllerFixture, ADropAndReturnWithinOneTickCountsOnce)
{
    start({"A"});
    connect(1, "A");
    tick();
    tick();
    fake.dialUp.drop(1);
    connect(2, "A"); // reconnected before the next poll
    tick();
    tick();
    EXPECT_EQ(md->Time->Acc_Count(), 1);
    EXPECT_TRUE(md->Time->AccChk());
}

TEST_F(ControllerFixture, StartedWhileConnectedCountsFromTheFirstTickWithoutLag)
{
    connect(9, "B");
    start({"A", "B"});
    tick();
    EXPECT_TRUE(md->Time->AccChk());
    EXPECT_EQ(afx->viewHost().entryListIndex(), 1);
    QString word;
    EXPECT_EQ(md->Time->QueryTickQuery(word), "0000:00:00");
}

TEST_F(ControllerFixture, AutoESwitchesToTheEasyViewAtTheFirstTick)
{
    start({"A"}, "[EFRM]\r\nAutoE=True\r\n");
    connect(1, "A");
    tick();
    EXPECT_EQ(createdViews, (QStringList{"frmNMain", "frmEMain"}));
    EXPECT_EQ(view->Name(), "frmEMain");
    EXPECT_EQ(md->CurView, view);
}

TEST_F(ControllerFixture, ConnectOptionHidesTheViewAtTheFirstTick)
{
    start({"A"}, "[FOPT]\r\nConnect=True\r\n");
    connect(1, "A");
    tick();
    EXPECT_FALSE(view->window()->isVisible());
    EXPECT_EQ(tip(), "0000:00:00");
    tick();
    EXPECT_EQ(tip(), "0000:00:01");
    EXPECT_FALSE(view->window()->isVisible());
}

TEST_F(ControllerFixture, StartUpKeepsTheViewHiddenUntilTheTrayIsPressed)
{
    start({"A"}, "[FOPT]\r\nStartUp=True\r\n");
    EXPECT_FALSE(view->window()->isVisible());
    EXPECT_EQ(tip(), QString::fromUtf8("監視中"));
    tick();
    EXPECT_EQ(tip(), QString::fromUtf8("未接続 // 累計時間：0000:00:00"));
    fake.tray.pressLeft(fake.tray.icons.begin()->first.first, 0);
    EXPECT_TRUE(view->window()->isVisible());
}

TEST_F(ControllerFixture, NewEntriesAppearOnlyAfterTheConnectionEnds)
{
    start({"A"});
    afx->tmrEntry_Timer();
    connect(1, "A");
    tick();
    fake.dialUp.setEntries({"A", "B"});
    EXPECT_FALSE(afx->tmrEntryActive());
    EXPECT_EQ(afx->Combo1().count(), 1);
    fake.dialUp.drop(1);
    tick();
    afx->tmrEntry_Timer();
    EXPECT_EQ(afx->Combo1().count(), 2);
}

// The entry timer wakes nothing of its own: its work follows every second tick
// while no connection is counted, and starts anew two ticks after one ends.
TEST_F(ControllerFixture, TheEntryWorkRidesOnEverySecondIdleTick)
{
    start({"A"});
    const auto entryRuns = [&] {
        QCoreApplication::processEvents(); // the work runs just after its tick
        const int n = fake.dialUp.listCalls;
        fake.dialUp.listCalls = 0;
        return n;
    };
    entryRuns();
    QList<int> runs;
    for (int i = 0; i < 4; ++i) {
        tick();
        runs << entryRuns();
    }
    EXPECT_EQ(runs, (QList<int>{0, 1, 0, 1}));

    runs.clear();
    tick(); // the count is now one tick into the next turn
    connect(1, "A");
    for (int i = 0; i < 3; ++i) {
        tick();
        runs << entryRuns();
    }
    fake.dialUp.drop(1);
    for (int i = 0; i < 3; ++i) {
        tick();
        runs << entryRuns();
    }
    EXPECT_EQ(runs, (QList<int>{0, 0, 0, 0, 0, 1})) << "first, connected, connected, ended, ...";
}

TEST_F(ControllerFixture, QuitWhileConnectedAnsweredNoLeavesTheLineAndTheTotals)
{
    start({"A"});
    connect(1, "A");
    tick();
    fake.clock.advanceSeconds(60);
    tick();
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    bool finished = false;
    QObject::connect(afx.get(), &AfxSys::finished, [&] { finished = true; });
    afx->quit();
    EXPECT_TRUE(finished);
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_EQ(fake.messageBox.shown[0].text, QString::fromUtf8("接続中　：A\r\n 切断しますか？"));
    EXPECT_EQ(fake.messageBox.shown[0].style,
              MessageBoxService::YesNo | MessageBoxService::Question);
    EXPECT_TRUE(fake.dialUp.hangUps.empty());
    EXPECT_EQ(md->Store->GetIniString("CTIME", "Sum", ""), "1900/01/01 00:00:00");
    EXPECT_EQ(md->Store->GetIniString("CTIME", "Count", ""), "1");
}

TEST_F(ControllerFixture, QuitWhileConnectedAnsweredYesHangsUpAndCountsTheConnection)
{
    start({"A"});
    connect(1, "A");
    tick();
    fake.clock.advanceSeconds(60);
    tick();
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    const std::shared_ptr<QStringList> journal = view->journal; // the view ends with the program
    afx->quit();
    EXPECT_EQ(fake.dialUp.hangUps, std::vector<DialUpHandle>{1});
    EXPECT_TRUE(journal->contains(QString::fromUtf8("Panel(A: 終了処理中.||)")));
    EXPECT_EQ(journal->last(), "SaveSub") << journal->join(" / ").toStdString();
    EXPECT_EQ(fake.clock.slept, 3000);
    EXPECT_EQ(md->Store->GetIniString("CTIME", "Sum", ""), "1900/01/01 00:01:04");
    EXPECT_TRUE(md->released());
}

TEST_F(ControllerFixture, ShutdownByTheSystemAsksNothingAndLeavesTheLineUp)
{
    start({"A"});
    connect(1, "A");
    tick();
    EXPECT_TRUE(afx->QueryUnload(AfxSys::CloseReason::SystemShutdown));
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
    EXPECT_TRUE(fake.dialUp.hangUps.empty());
    EXPECT_TRUE(md->released());
}

TEST_F(ControllerFixture, WindowCloseOnlyHidesTheView)
{
    start({"A"});
    EXPECT_FALSE(afx->QueryUnload(AfxSys::CloseReason::WindowClose));
    EXPECT_FALSE(view->window()->isVisible());
    EXPECT_FALSE(md->released());
    EXPECT_TRUE(afx->tmrActive());
}

TEST_F(ControllerFixture, SecondInstanceSendsExecAndEnds)
{
    fake.instance.taken = true;
    fake.dialUp.setEntries({"A"});
    md = std::make_unique<MdMain>(fake.services(), "/app/",
                                  std::make_unique<FakeInfoPopups>(fake.clock));
    AfxSys second(*md, fake.instance, windows());
    EXPECT_FALSE(second.Form_Initialize());
    EXPECT_EQ(fake.instance.sent, QStringList{"exec"});
    EXPECT_EQ(fake.clock.slept, 1000);
    EXPECT_TRUE(fake.tray.icons.empty());
}

TEST_F(ControllerFixture, ExecCommandShowsTheViewUnlessADialogIsOpen)
{
    start({"A"});
    afx->FuncInTray();
    EXPECT_FALSE(view->window()->isVisible());
    EXPECT_FALSE(fake.instance.deliver("open"));
    EXPECT_FALSE(fake.instance.deliver("exe"));
    EXPECT_FALSE(view->window()->isVisible());
    view->setTag("xx");
    EXPECT_TRUE(fake.instance.deliver("exec"));
    EXPECT_FALSE(view->window()->isVisible());
    view->setTag("");
    EXPECT_TRUE(fake.instance.deliver("EXEC and more"));
    EXPECT_TRUE(view->window()->isVisible());
    EXPECT_TRUE(view->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ControllerFixture, TrayLeftPressTogglesTheViewUnlessADialogIsOpen)
{
    start({"A"});
    afx->trayLeftPress();
    EXPECT_FALSE(view->window()->isVisible());
    afx->trayLeftPress();
    EXPECT_TRUE(view->window()->isVisible());
    EXPECT_TRUE(view->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    view->setTag("xx");
    afx->trayLeftPress();
    EXPECT_TRUE(view->window()->isVisible());
}

TEST_F(ControllerFixture, MenuPreparationFollowsTheMoment)
{
    start({"A"}, "[FOPT]\r\nWndPos=False\r\n");
    PopupMenu& menu = afx->mnuPopUp();
    afx->showPopupMenu(QPoint(500, 500));
    menu.menu()->hide();
    EXPECT_FALSE(menu.mnuWTop->isChecked());
    EXPECT_FALSE(menu.mnuConClose->isVisible());
    EXPECT_TRUE(menu.mnuInTray->isVisible());
    connect(1, "A");
    tick();
    afx->FuncInTray();
    afx->showPopupMenu(QPoint(500, 500));
    menu.menu()->hide();
    EXPECT_TRUE(menu.mnuConClose->isVisible());
    EXPECT_FALSE(menu.mnuInTray->isVisible());
    menu.mnuWTop->trigger();
    EXPECT_TRUE(md->AppOptions.WndPos);
}

// The tray's menu is served while a box waits for its answer, and a panel
// may click the same item there again: the item's work does not start again
// inside its own box (each would open another box inside the last).
TEST_F(ControllerFixture, AnItemClickedWhileItsBoxIsOpenDoesNotRunAgain)
{
    // The history module cannot be loaded: a box says so.
    showHistory = [this] {
        vx3defmd::ApiMsgBox(md->MessageBoxes, QStringLiteral("履歴を表示できません。"),
                            MessageBoxService::Stop);
    };
    start({"A"});
    PopupMenu& menu = afx->mnuPopUp();
    // No program for web pages or mail: a box says so.
    for (QAction* item :
         {menu.mnuSh->actions().value(0), menu.mnuSh2->actions().value(0), menu.mnuFuncHistory}) {
        ASSERT_NE(item, nullptr);
        fake.messageBox.shown.clear();
        int clicksMeanwhile = 0;
        fake.messageBox.onShow = [&] {
            // Bounded, so that the fault shows as a count rather than a crash.
            if (clicksMeanwhile++ < 5)
                item->trigger();
        };
        item->trigger();
        EXPECT_EQ(fake.messageBox.shown.size(), 1) << item->text().toStdString();
        EXPECT_EQ(clicksMeanwhile, 1) << item->text().toStdString();

        // Once the box is answered, the item works again.
        fake.messageBox.onShow = {};
        item->trigger();
        EXPECT_EQ(fake.messageBox.shown.size(), 2) << item->text().toStdString();
    }
}

TEST_F(ControllerFixture, DisconnectShowsProgressForEachConnectedEntry)
{
    start({"A", "B"});
    connect(1, "A");
    connect(2, "B");
    afx->mnuPopUp().mnuConClose->trigger();
    EXPECT_EQ(fake.dialUp.hangUps.size(), 2u);
    const QStringList calls = view->take();
    EXPECT_TRUE(calls.contains(QString::fromUtf8("Panel(A：終了処理中…||)")));
    EXPECT_TRUE(calls.contains(QString::fromUtf8("Panel(A：終了処理中…OK!||)")));
    EXPECT_TRUE(calls.contains(QString::fromUtf8("Panel(B：終了処理中…OK!||)")));
}

// The ticks go on while the quit question waits for a person; none runs
// inside another.
TEST_F(ControllerFixture, TheWatchingGoesOnWhileTheQuitQuestionIsOpen)
{
    start({"A"});
    connect(1, "A");
    tick();
    QStringList during;
    fake.messageBox.onShow = [&] {
        during = tick(); // the timers fall due while the box is open
        during += tick();
        afx->tmrEntry_Timer();
        during += view->take();
    };
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    afx->quit();
    EXPECT_EQ(during.filter("Left(0000:00:01||)").size(), 2) << during.join(" / ").toStdString();
    EXPECT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(md->released());
}

// At a start in a new month the closing question waits for a person. A
// connection made meanwhile is seen, counted and charged; the entry timer
// asks nothing twice.
TEST_F(ControllerFixture, AConnectionWhileTheClosingQuestionIsOpenIsCounted)
{
    QStringList figures;
    bool watching = false;
    fake.messageBox.onShow = [&] {
        if (!figures.isEmpty() || fake.messageBox.shown.size() > 1)
            return;
        watching = afx->tmrActive();
        connect(1, "A");
        for (int i = 0; i < 4; ++i) {
            fake.clock.advanceMs(500);
            afx->tmr_Timer();
            afx->tmrEntry_Timer();
        }
        figures = view->take();
    };
    fake.messageBox.defaultAnswer = MessageBoxService::No;
    start({"A"}, "[FOPT]\r\nMnthLog=True\r\n[CLOG]\r\nODate=2026/11/30\r\n");
    EXPECT_TRUE(watching);
    EXPECT_TRUE(figures.contains("Left(0000:00:01||)")) << figures.join(" / ").toStdString();
    EXPECT_TRUE(figures.contains("Right(10|0|)")) << figures.join(" / ").toStdString();
    EXPECT_EQ(md->Time->Acc_Count(), 1);
    EXPECT_TRUE(md->Time->AccChk());
    // The two questions and their two notices, nothing more.
    EXPECT_EQ(fake.messageBox.shown.size(), 4);
}

// Last run on 30 November with November at 115 % of a 100 MB allowance;
// started on 13 December. The missed volume closing comes before any alarm
// looks at the month, also while the charge closing's question waits: the
// new month starts at 0 % and no threshold is told.
TEST_F(ControllerFixture, AMissedVolumeClosingRunsBeforeTheAlarmLooks)
{
    int ticksDuringTheQuestion = 0;
    fake.messageBox.onShow = [&] {
        for (; ticksDuringTheQuestion < 4; ++ticksDuringTheQuestion) {
            fake.clock.advanceMs(500);
            afx->tmr_Timer();
        }
    };
    fake.messageBox.defaultAnswer = MessageBoxService::No;
    start({"A"},
          "[FOPT]\r\nMnthLog=True\r\n[CLOG]\r\nODate=2026/11/30\r\n"
          "[CVPLAN]\r\nAllowMB=100\r\nAlarm1=80\r\nAlarm2=100\r\n"
          "[CVOL]\r\nRecord=False\r\nCloseBL=True\r\nSince=2026/11/01\r\n"
          "ODate=2026/11/30\r\nRecvMonth=115000000\r\n",
          DateTime::fromCivil(2026, 12, 13, 9, 0, 0));
    EXPECT_EQ(ticksDuringTheQuestion, 4) << "the question was asked";
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(popups().texts(), QStringList()) << "November's figures raised an alarm";
    EXPECT_EQ(md->Volume->MonthBytes(), 0u);
    EXPECT_EQ(md->Volume->MonthSince(), DateTime::fromCivil(2026, 12, 1));
    EXPECT_EQ(fake.profile.read("/app/MnLog.ini", "202611", "受信バイト数", {}), "115000000");
}

// The log line of an ending connection cannot be written: the "Err:" box
// comes after the ending tick, and a second connection made while it is open
// is counted.
TEST_F(ControllerFixture, TheLogErrorIsShownAfterTheTickAndTheWatchingGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.log")); // a folder where the log should be
    start({"A"}, "[FOPT]\r\nLog=True\r\nLogFN=" + dir.filePath("taken.log").toUtf8() + "\r\n");
    connect(1, "A");
    tick();
    tick();
    fake.dialUp.drop(1);
    QStringList during;
    fake.messageBox.onShow = [&] {
        view->take(); // what the ending tick sent
        connect(2, "A");
        during = tick();
        during += tick();
    };
    tick();
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(fake.messageBox.shown[0].text.startsWith("Err:"));
    EXPECT_EQ(fake.messageBox.shown[0].style, MessageBoxService::Stop);
    EXPECT_EQ(during.value(0), "Left(0000:00:00||)") << during.join(" / ").toStdString();
    EXPECT_EQ(md->Time->Acc_Count(), 2);
    EXPECT_TRUE(md->Time->AccChk());
}

TEST_F(ControllerFixture, TheVolumeIsReadOncePerConnectedTickAndRecordedAtTheEnd)
{
    QTemporaryDir dir;
    const QString entry = QStringLiteral("A, the \"fast\" line");
    start({entry}, "[FOPT]\r\nLogFN=" + dir.filePath("conn.log").toUtf8() + "\r\n");
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(fake.dialUp.counterCalls, 0) << "nothing is read while idle";

    connect(7, entry);
    fake.dialUp.setCounters(7, LinkCounters{5'000'000, 70'000, 3});
    tick(); // the first tick: the base
    EXPECT_EQ(fake.dialUp.counterCalls, 1);
    fake.dialUp.setCounters(7, LinkCounters{17'300'000, 1'270'000, 3});
    tick();
    EXPECT_EQ(fake.dialUp.counterCalls, 2);
    EXPECT_EQ(tip(), QStringLiteral("0000:00:01 ↓12.3 MB ↑1.2 MB 月13.5 MB"));
    fake.dialUp.setCounters(7, std::nullopt); // the interface has gone for a moment
    tick();
    fake.dialUp.setCounters(7, LinkCounters{20'000'000, 1'270'000, 3});
    tick();
    EXPECT_EQ(fake.dialUp.counterCalls, 4);
    EXPECT_EQ(md->Volume->RecvNow(), 15'000'000u);

    fake.dialUp.drop(7);
    tick();
    EXPECT_EQ(fake.dialUp.counterCalls, 4) << "nothing is read once it has ended";
    EXPECT_EQ(md->Volume->RecvPrev(), 15'000'000u);
    EXPECT_EQ(md->Volume->SentMonth(), 1'200'000u);
    tick();
    EXPECT_EQ(fake.dialUp.counterCalls, 4);
    QFile record(dir.filePath("conn.csv"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(),
              "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n"
              "2026-12-12 12:00:02,2026-12-12 12:00:04,2,\"A, the \"\"fast\"\" line\","
              "15000000,1200000,10,0\r\n");
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(ControllerFixture, NoRecordIsWrittenWhenTheRecordIsSwitchedOff)
{
    QTemporaryDir dir;
    start({"A"}, "[FOPT]\r\nLogFN=" + dir.filePath("conn.log").toUtf8() +
                     "\r\n[CVOL]\r\nRecord=False\r\n");
    connect(7, "A");
    tick();
    tick();
    fake.dialUp.drop(7);
    tick();
    EXPECT_EQ(md->Time->Acc_Count(), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("conn.csv")));
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(ControllerFixture, TheTipMeasuresTheMonthAgainstThePlan)
{
    // 100 MB a month closing at the month's end, then 300 yen a started 10 MB;
    // on 12 December 20 days are left, today included.
    start({"A"}, "[CVPLAN]\r\nAllowMB=100\r\nOver=1\r\nBlockMB=10\r\nBlockYen=300\r\n"
                 "Alarm1=0\r\nAlarm2=0\r\n[CVOL]\r\nCloseBL=True\r\n");
    connect(7, "A");
    fake.dialUp.setCounters(7, LinkCounters{0, 0, 3});
    tick();
    fake.dialUp.setCounters(7, LinkCounters{40'000'000, 0, 3});
    tick();
    // The time ahead of the volume is the connection's own.
    EXPECT_EQ(tip().mid(10), QStringLiteral(" ↓40.0 MB ↑0.0 MB 月40.0 MB (40%) 1日3.0 MB"));
    fake.dialUp.setCounters(7, LinkCounters{120'000'000, 5'000'000, 3});
    tick();
    EXPECT_EQ(tip().mid(10), QStringLiteral(" ↓120.0 MB ↑5.0 MB 月125.0 MB (125%) 超過900円"));
}

TEST_F(ControllerFixture, BrowserAndMailerItemsStartTheAssociatedPrograms)
{
    fake.shell.associations["x-scheme-handler/http"] = {ShellService::Lookup::Found,
                                                        "/opt/web/browser %u"};
    fake.shell.associations["x-scheme-handler/mailto"] = {ShellService::Lookup::Found,
                                                          "\"/opt/mail/mailer\" --compose %U"};
    fake.shell.files = {"/opt/web/browser", "/opt/mail/mailer"};
    fake.shell.startable = {"/opt/web/browser", "/opt/mail/mailer"};
    start({"A"}, "[ShellEXEC]\r\nBwAdd=http://start.example/news/\r\n");
    PopupMenu& menu = afx->mnuPopUp();
    ASSERT_TRUE(menu.mnuSh->menuAction()->isEnabled());
    ASSERT_TRUE(menu.mnuSh2->menuAction()->isEnabled());
    ASSERT_EQ(menu.mnuSh->actions().size(), 2);
    ASSERT_EQ(menu.mnuSh2->actions().size(), 2);

    menu.mnuSh->actions().at(0)->trigger();
    menu.mnuSh2->actions().at(0)->trigger();
    ASSERT_EQ(fake.shell.started.size(), 2);
    EXPECT_EQ(fake.shell.started.at(0).program, "/opt/web/browser");
    EXPECT_EQ(fake.shell.started.at(0).arguments, QStringList());
    EXPECT_EQ(fake.shell.started.at(1).program, "/opt/mail/mailer");
    EXPECT_EQ(fake.shell.lookedUp,
              (QStringList{"x-scheme-handler/http", "x-scheme-handler/mailto"}));

    menu.mnuSh->actions().at(1)->trigger();
    menu.mnuSh2->actions().at(1)->trigger();
    EXPECT_EQ(fake.urls.opened, (QList<QUrl>{QUrl("http://start.example/news/"), QUrl("mailto:")}));
    EXPECT_EQ(fake.shell.started.size(), 2);
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
}

// The same on the real timer, as the program runs it: the box of the ending
// tick is open while the timer falls due again. Three more connections come
// and go behind it; all are counted, and their failed log lines raise no
// second box while the first is open.
TEST_F(ControllerFixture, TheRealTimerCountsFourConnectionsBehindAnOpenLogErrorBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.log"));
    start({"A"}, "[FOPT]\r\nLog=True\r\nLogFN=" + dir.filePath("taken.log").toUtf8() + "\r\n");
    ASSERT_TRUE(afx->tmrActive());
    const auto counting = [&] { return md->Time->AccChk(); };
    const auto waitFor = [&](auto condition) { return QTest::qWaitFor(condition, 5000); };
    int counted = 1;
    fake.messageBox.onShow = [&] {
        if (fake.messageBox.shown.size() > 1)
            return;
        for (DialUpHandle h = 2; h <= 4; ++h) {
            connect(h, "A");
            if (!waitFor(counting))
                return;
            fake.dialUp.drop(h);
            if (!waitFor([&] { return !counting(); }))
                return;
            ++counted;
        }
    };
    connect(1, "A");
    ASSERT_TRUE(waitFor(counting));
    fake.dialUp.drop(1);
    ASSERT_TRUE(waitFor([&] { return !fake.messageBox.shown.isEmpty(); }));
    EXPECT_EQ(counted, 4);
    EXPECT_EQ(md->Time->Acc_Count(), 4);
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(fake.messageBox.shown[0].text.startsWith("Err:"));
}

// Connections that came and went while the program was held, known to the
// line only from its queue of events: each counts once, whole, for as long as
// the line saw it up; one being counted ends first.
TEST_F(ControllerFixture, ConnectionsThatCameAndWentBetweenTicksCountWhole)
{
    QTemporaryDir dir;
    start({"A", "B"}, "[FOPT]\r\nLog=True\r\nLogFN=" + dir.filePath("conn.log").toUtf8() + "\r\n");
    tick(); // 12:00:00.5
    fake.dialUp.pass({"B", 7000, 2000});
    fake.dialUp.pass({"", 1000, 1000}); // the line could not tell whose
    const QStringList shown = tick();   // 12:00:01
    EXPECT_TRUE(shown.contains("Left( |0000:00:00|0000:00:05)")) << shown.join('\n').toStdString();
    EXPECT_EQ(md->Time->Acc_Count(), 2);
    EXPECT_EQ(md->Time->AccSumSeconds(), 5);
    EXPECT_FALSE(md->Time->AccChk());
    EXPECT_EQ(afx->iconId(), AfxSys::kIconIdle);

    connect(1, "A");
    tick(); // 12:00:01.5, counted from here
    fake.dialUp.pass({"B", 400, 300});
    tick(); // 12:00:02
    EXPECT_EQ(md->Time->Acc_Count(), 3) << "waits for the end of the one counted";
    fake.dialUp.drop(1);
    tick(); // 12:00:02.5: A ends
    tick(); // 12:00:03: then the one in between
    EXPECT_EQ(md->Time->Acc_Count(), 4);
    EXPECT_FALSE(md->Time->AccChk());

    QFile log(dir.filePath("conn.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("\r\n"), 4);
    QFile record(dir.filePath("conn.csv"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = record.readAll().split('\n');
    ASSERT_EQ(rows.size(), 6) << "a heading, four rows and the end";
    EXPECT_TRUE(rows[1].startsWith("2026-12-12 11:59:56,2026-12-12 12:00:01,5,B,"))
        << rows[1].constData();
    EXPECT_TRUE(rows[2].startsWith("2026-12-12 12:00:01,2026-12-12 12:00:01,0,A,"))
        << rows[2].constData();
    EXPECT_TRUE(rows[3].startsWith("2026-12-12 12:00:01,2026-12-12 12:00:02,1,A,"))
        << rows[3].constData();
    EXPECT_TRUE(rows[4].startsWith("2026-12-12 12:00:03,2026-12-12 12:00:03,0,B,"))
        << rows[4].constData();
}

// The month of the status report is the one the normal view totals: the
// provider charge both as the running total the closing writes and with the
// base fee (the view's figure), and the connections that have finished.
TEST_F(ControllerFixture, TheStatusTotalsTheMonthAsTheViewDoes)
{
    start({"A"}, "[CPRB]\r\nBase=1800\r\nSum=750\r\n"
                 "[CTIME]\r\nCount=4\r\nSum=1900/01/01 01:00:00\r\n"
                 "[CLOG]\r\nODate=2026/12/01\r\n");
    const StatusReport idle = afx->statusReport();
    EXPECT_EQ(idle.month, 202612);
    EXPECT_EQ(idle.monthProviderYen, 750);
    EXPECT_EQ(idle.monthProviderWithBaseYen, 2550);
    EXPECT_EQ(idle.monthCount, 4);
    EXPECT_EQ(idle.monthSeconds, 3600);
    EXPECT_EQ(idle.home, QStringLiteral("/app/"));

    connect(3, "A");
    tick();
    tick();
    const StatusReport running = afx->statusReport();
    EXPECT_TRUE(running.connected);
    EXPECT_EQ(running.seconds, 1);
    EXPECT_EQ(running.monthCount, 4) << "the running connection has not finished";
    EXPECT_EQ(running.monthSeconds, 3600);

    fake.dialUp.drop(3);
    const QStringList ended = tick();
    const StatusReport after = afx->statusReport();
    EXPECT_EQ(after.monthCount, 5);
    EXPECT_EQ(after.monthSeconds, 3601);
    EXPECT_TRUE(ended.contains(QStringLiteral("Right( |%1|%2)")
                                   .arg(after.monthProviderWithBaseYen)
                                   .arg(after.monthTelephoneYen)))
        << ended.join(u'\n').toStdString();
}

// The connection log and the record take one start and one end: with six
// seconds of dialling the count starts three seconds before the first tick
// that saw the line, and that time is in both files' seconds, not in a start
// of its own.
TEST_F(ControllerFixture, TheLogAndTheRecordHoldTheSameMoments)
{
    QTemporaryDir dir;
    start({"A"}, "[FOPT]\r\nLog=True\r\nLogFN=" + dir.filePath("conn.log").toUtf8() + "\r\n");
    connect(3, "A", 2);
    for (int i = 0; i < 12; ++i)
        tick();
    connect(3, "A", 4);
    tick(); // 12:00:06, counted from 12:00:03
    for (int i = 0; i < 20; ++i)
        tick();
    fake.dialUp.drop(3);
    tick(); // 12:00:17
    QFile log(dir.filePath("conn.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).toStdString(),
              QStringLiteral("\"開始[ 2026/12/12 12:00:06 ]-終了[ 2026/12/12 12:00:17 ] : "
                             "今回時間\u30000000:00:14 // 累計 : 0000:00:14\"\r\n")
                  .toStdString());
    QFile record(dir.filePath("conn.csv"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll().toStdString(),
              "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n"
              "2026-12-12 12:00:06,2026-12-12 12:00:17,14,A,,,10,0\r\n");
}

// "追加チャージ…" opens the window of data bought, which the program gives;
// without it the item stays disabled.
TEST_F(ControllerFixture, TheDataBoughtItemOpensItsWindow)
{
    offerBought = true;
    start({"A"});
    QAction* item = afx->mnuPopUp().mnuFuncBought;
    EXPECT_EQ(item->text(), QStringLiteral("追加チャージ…"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(boughtShown, 1);
}

TEST_F(ControllerFixture, TheDataBoughtItemIsDisabledWithoutItsWindow)
{
    start({"A"});
    EXPECT_FALSE(afx->mnuPopUp().mnuFuncBought->isEnabled());
}
