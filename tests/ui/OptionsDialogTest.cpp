/*
 * These tests drive the options dialog through OptionsFixture. Each case seeds the shared model md
 * from INI-style settings text with start(), builds a frmOptions with open(), then clicks, types,
 * switches pages and checks both widgets and md. The fixture's fakes record what would reach the
 * user: sounds, message boxes, file-chooser requests, start-up links and the viewTag mark set
 * while the dialog is open. start() comes before open() so the seeded settings are what the dialog
 * loads. Many cases check whether an edit reaches md at once or only on OK or Apply.
 */
#include "OptionsFixture.h"
#include "shell/ShellPresets.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <functional>

namespace {

using OptionsDialog = OptionsFixture;

TEST_F(OptionsDialog, OpensOnTheFirstPageWithApplyDisabledAndTheViewMarked)
{
    // Stored plan and month-end flags make the loading click boxes that enable Apply.
    start("[CPRB]\r\nMode=2\r\n[CLOG]\r\nTCloseBL=True\r\nPCloseBL=False\r\nPCloseDay=16\r\n");
    // The loading-click flags above are seeded so this case can show Apply still off once open()
    // returns, after those loading handlers have run.
    auto d = open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("機能設定"));
    EXPECT_EQ(d->currentPage(), 0);
    EXPECT_FALSE(applyEnabled(*d));
    EXPECT_EQ(viewTag, QStringLiteral("xx"));
    EXPECT_EQ(d->size(), QSize(500, 269));
    // Only the current page is enabled and at a non-negative x. Every other page is disabled and
    // placed at a negative x, so it cannot take input.
    for (int i = 0; i < frmOptions::kPages; ++i) {
        QWidget* page = find(*d, QStringLiteral("picOptions%1").arg(i));
        EXPECT_EQ(page->isEnabled(), i == 0) << i;
        EXPECT_EQ(page->x() >= 0, i == 0) << i;
    }
    d->reject();
    EXPECT_EQ(viewTag, QString());
}

TEST_F(OptionsDialog, DroppedWithoutClosingClearsTheMark)
{
    // reset() destroys the dialog without reject or close. The mark must still be cleared.
    open().reset();
    EXPECT_EQ(viewTag, QString());
}

TEST_F(OptionsDialog, ArrowsStopAtBothEnds)
{
    // cmdArrow0 steps back and cmdArrow1 steps forward. At page 0 the back arrow stays on 0, and
    // at page 8, the top end here, the forward arrow stays on 8.
    const struct {
        int from;
        const char* arrow;
        int to;
    } cases[] = {{0, "cmdArrow0", 0}, {0, "cmdArrow1", 1}, {8, "cmdArrow1", 8}, {8, "cmdArrow0", 7},
                 {7, "cmdArrow1", 8}, {3, "cmdArrow0", 2}, {3, "cmdArrow1", 4}};
    auto d = open();
    for (const auto& c : cases) {
        d->selectPage(c.from);
        click(*d, c.arrow);
        EXPECT_EQ(d->currentPage(), c.to) << c.from << c.arrow;
        // The page an arrow reaches is enabled just as selectPage() enables it.
        EXPECT_TRUE(find(*d, QStringLiteral("picOptions%1").arg(c.to))->isEnabled());
    }
}

// Pages 4, 5 and 8 hold the telephone, provider and volume charge boxes. While md->IsConnect is
// set, choosing one keeps it disabled, shows the connected caption and plays one Information
// sound. Choosing another page afterwards brings back the normal caption.
TEST_F(OptionsDialog, ChargePagesAreLockedWhileConnected)
{
    const struct {
        bool connected;
        // For {4, 0} the locked page is chosen first, then an open one. The caption and enabled
        // state are checked for the last page, while the beep from the first choice still counts.
        QList<int> pages; // chosen in turn
        const char* caption;
        bool lastEnabled;
        int beeps;
    } cases[] = {
        {true, {4}, "接続中は変更できません。", false, 1},
        {true, {5}, "接続中は変更できません。", false, 1},
        {true, {4, 0}, "機能設定", true, 1},
        {true, {4, 6}, "機能設定", true, 1},
        {true, {8}, "接続中は変更できません。", false, 1},
        {true, {8, 7}, "機能設定", true, 1},
        {false, {4}, "機能設定", true, 0},
        {false, {5, 6}, "機能設定", true, 0},
        {false, {8}, "機能設定", true, 0},
    };
    for (const auto& c : cases) {
        start();
        auto d = open();
        // Set after open(), so the lock is decided when a page is chosen, not when the dialog is
        // built.
        md->IsConnect = c.connected;
        for (int page : c.pages)
            d->selectPage(page);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption)) << c.pages.last();
        EXPECT_EQ(find(*d, QStringLiteral("picOptions%1").arg(c.pages.last()))->isEnabled(),
                  c.lastEnabled);
        // One Information sound per locked choice. Unconnected cases play none.
        EXPECT_EQ(fake.sound.played.count(SoundService::Information), c.beeps);
    }
}

// The lock is checked only on page selection. Page 4, shown before the connection came up, stays
// editable, and page 5, chosen after it, does not.
TEST_F(OptionsDialog, APageShownBeforeTheConnectionStaysEditable)
{
    auto d = open();
    d->selectPage(4);
    md->IsConnect = true;
    EXPECT_TRUE(find(*d, "picOptions4")->isEnabled());
    d->selectPage(5);
    EXPECT_FALSE(find(*d, "picOptions5")->isEnabled());
}

// What enables Apply and what leaves it alone.
TEST_F(OptionsDialog, ApplyIsEnabledByExactlyTheListedEvents)
{
    // Each row selects a page so its widget is enabled, then acts. Enabling comes from clicks on
    // setting boxes, option buttons that change a stored value, and keys that edit a box. A letter
    // typed into a number box enables Apply even though the letter is dropped. Arrow keys, page
    // switches, command buttons, chkEasy and chkShellExec boxes, optAlarm and optClose buttons,
    // and clicking the unit that is already chosen do not enable it.
    const struct {
        const char* name;
        int page;
        std::function<void(frmOptions&)> act;
        bool enables;
    } cases[] = {
        {"chkOption", 0, [](frmOptions& d) { click(d, "chkOption3"); }, true},
        {"chkOptionLog", 3, [](frmOptions& d) { click(d, "chkOption4"); }, true},
        {"chkTELEHO", 0, [](frmOptions& d) { click(d, "chkTELEHO1"); }, true},
        {"telephoneToggle", 4, [](frmOptions& d) { click(d, "chkTELEHO2"); }, true},
        {"chkAlarm", 2, [](frmOptions& d) { click(d, "chkAlarm1"); }, true},
        {"chkClose", 6, [](frmOptions& d) { click(d, "chkClose0"); }, true},
        {"optAuto", 5, [](frmOptions& d) { click(d, "optAuto3"); }, true},
        {"Combo1", 1, [](frmOptions& d) { emit find<QComboBox>(d, "Combo1")->activated(2); }, true},
        {"digitKey", 4, [](frmOptions& d) { QTest::keyClick(box(d, "txtCost0"), '5'); }, true},
        {"droppedKey", 7, [](frmOptions& d) { QTest::keyClick(box(d, "txtDef2"), 'x'); }, true},
        {"freeBoxKey", 3, [](frmOptions& d) { QTest::keyClick(box(d, "txt0"), 'x'); }, true},
        {"deleteKey", 5,
         [](frmOptions& d) { QTest::keyClick(box(d, "txtPCost0"), Qt::Key_Delete); }, true},
        {"arrowKey", 5, [](frmOptions& d) { QTest::keyClick(box(d, "txtPCost0"), Qt::Key_Left); },
         false},
        {"fileChooser", 3, [](frmOptions& d) { click(d, "cmd"); }, true},
        {"chkEasy", 0, [](frmOptions& d) { click(d, "chkEasy0"); }, false},
        {"chkEasyRest", 2, [](frmOptions& d) { click(d, "chkEasy2"); }, false},
        {"chkShellExec", 1, [](frmOptions& d) { click(d, "chkShellExec0"); }, false},
        {"optAlarm", 2, [](frmOptions& d) { click(d, "optAlarm4"); }, false},
        {"optClose", 6, [](frmOptions& d) { click(d, "optClose1"); }, false},
        {"cmdSetDef", 7, [](frmOptions& d) { click(d, "cmdSetDef"); }, false},
        {"cmdErase", 0, [](frmOptions& d) { click(d, "cmdErase"); }, false},
        {"cmdLink", 0, [](frmOptions& d) { click(d, "cmdLink"); }, false},
        {"pageSwitch", 0, [](frmOptions& d) { d.selectPage(5); }, false},
        {"volumeKey", 8, [](frmOptions& d) { QTest::keyClick(box(d, "txtVol0"), '5'); }, true},
        {"volumeUnit", 8, [](frmOptions& d) { click(d, "optVolUnit1"); }, true},
        {"volumeUnitSame", 8, [](frmOptions& d) { click(d, "optVolUnit0"); }, false},
        {"volumeOver", 8, [](frmOptions& d) { click(d, "optVolOver1"); }, true},
        {"volumeAction", 8, [](frmOptions& d) { click(d, "optVolAlarm2"); }, true},
        {"volumeNight", 8, [](frmOptions& d) { click(d, "chkVolNight"); }, true},
        {"volumeMonthEnd", 8, [](frmOptions& d) { click(d, "chkVolClose"); }, true},
        {"volumeRecord", 8, [](frmOptions& d) { click(d, "chkVolRecord"); }, true},
        {"volumePageSwitch", 0, [](frmOptions& d) { d.selectPage(8); }, false},
    };
    for (const auto& c : cases) {
        start();
        // Any question a button asks (cmdErase) is answered No, so only the Apply state changes.
        fake.messageBox.defaultAnswer = MessageBoxService::No;
        auto d = open();
        // A disabled page's widgets ignore mouse and key events in Qt, so the page must be
        // selected before acting.
        d->selectPage(c.page);
        c.act(*d);
        EXPECT_EQ(applyEnabled(*d), c.enables) << c.name;
    }
}

// Apply writes the edits while the dialog stays open: result() stays 0 and Apply stays enabled.
TEST_F(OptionsDialog, ApplyStaysOpenAndEnabledAndWritesAgain)
{
    auto d = open();
    click(*d, "chkOption3");
    click(*d, "cmdApply");
    EXPECT_TRUE(md->AppOptions.WndPos);
    EXPECT_TRUE(applyEnabled(*d));
    EXPECT_EQ(d->result(), 0);
    // md is changed behind the dialog's back. The second Apply still writes WndPos from the ticked
    // box, so Apply writes the shown values again, not only the ones edited since the last Apply.
    md->AppOptions.WndPos = false;
    click(*d, "cmdApply");
    EXPECT_TRUE(md->AppOptions.WndPos);
}

TEST_F(OptionsDialog, LoadShowsTheSettingsAndOkWritesTheEditsBack)
{
    start("[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\nLogFN=/var/log/my.log\r\nGetIP=True\r\n"
          "T_Pop=True\r\n[EFRM]\r\nRest=True\r\n[CTEL]\r\nAddMin=3\r\nAddMoney=10\r\n"
          "tMNIn=23\r\ntMNOut=8\r\nMNAddMin=4\r\nMNAddCost=10\r\n[CPRB]\r\nMode=1\r\nBase=2000\r\n"
          "bLimit=20\r\nAddMin=1\r\nAddCost=5\r\n[CTCLOSE]\r\nArIvStr=h\r\nArIvValue=2\r\n"
          "ArIvNext=15\r\nDOpt=2\r\nReDialog=True\r\n[CLOG]\r\nTCloseBL=False\r\nTCloseDay=21\r\n"
          "CLOSEtsf=False\r\n[ShellEXEC]\r\nBwAdd=http://example.jp/\r\nNC=True\r\n");
    // Mapping traced by the checks below: Splash, Log and GetIP tick chkOption7, chkOption1 and
    // chkOption2. WndPos, absent from the settings, leaves chkOption3 clear. T_Pop ticks
    // chkTELEHO1 and Rest ticks chkEasy2. BwAdd fills both txt1 and Combo1's shown text.
    auto d = open();
    EXPECT_TRUE(checked(*d, "chkOption7"));
    EXPECT_TRUE(checked(*d, "chkOption1"));
    EXPECT_TRUE(checked(*d, "chkOption2"));
    EXPECT_FALSE(checked(*d, "chkOption3"));
    EXPECT_TRUE(checked(*d, "chkTELEHO1"));
    EXPECT_TRUE(checked(*d, "chkEasy2"));
    EXPECT_EQ(box(*d, "txt0")->text(), QStringLiteral("/var/log/my.log"));
    EXPECT_EQ(box(*d, "txt1")->text(), QStringLiteral("http://example.jp/"));
    EXPECT_EQ(find<QComboBox>(*d, "Combo1")->currentText(), QStringLiteral("http://example.jp/"));
    EXPECT_TRUE(checked(*d, "chkShellExec0"));
    // The user name in lbl18 comes from the fixture, not from the settings text.
    EXPECT_EQ(find<QLabel>(*d, "lbl18")->text(), QStringLiteral("現在のユーザー名は [taro]です。"));
    QStringList cost;
    for (int i = 0; i < 6; ++i)
        cost << box(*d, QStringLiteral("txtCost%1").arg(i))->text();
    // The six telephone boxes follow the CTEL keys in order: AddMin, AddMoney, tMNIn, tMNOut,
    // MNAddMin, MNAddCost.
    EXPECT_EQ(cost, QStringList({"3", "10", "23", "8", "4", "10"}));
    QStringList pcost;
    for (int i = 0; i < 7; ++i)
        pcost << box(*d, QStringLiteral("txtPCost%1").arg(i))->text();
    // The provider boxes hold Base, bLimit, AddMin and AddCost. The last three keys are absent
    // from the settings, so those boxes show 0.
    EXPECT_EQ(pcost, QStringList({"2000", "20", "1", "5", "0", "0", "0"}));
    EXPECT_TRUE(checked(*d, "optAuto1"));
    // ArIvStr=h and DOpt=2 tick one button each, optAlarm2 and optAlarm3. ArIvValue and ArIvNext
    // fill txtAlarm0 and txtAlarm1, and ReDialog ticks chkAlarm2.
    EXPECT_TRUE(checked(*d, "optAlarm2"));
    EXPECT_TRUE(checked(*d, "optAlarm3"));
    EXPECT_EQ(box(*d, "txtAlarm0")->text(), QStringLiteral("2"));
    EXPECT_EQ(box(*d, "txtAlarm1")->text(), QStringLiteral("15"));
    EXPECT_TRUE(checked(*d, "chkAlarm2"));
    EXPECT_FALSE(checked(*d, "chkClose0"));
    EXPECT_EQ(box(*d, "txtClose0")->text(), QStringLiteral("20")); // stored plus one
    // PCloseBL is absent from the settings, yet the provider closing loads as month end with an
    // empty day box.
    EXPECT_TRUE(checked(*d, "chkClose1"));
    EXPECT_EQ(box(*d, "txtClose1")->text(), QString());
    // CLOSEtsf=False ticks optClose1. Clicking optClose0 below makes TimeSumCloseFlag() true after
    // OK.
    EXPECT_TRUE(checked(*d, "optClose1"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box(*d, QStringLiteral("txtDef%1").arg(i))->text(), QString());

    // Edits on several pages, then OK.
    d->selectPage(0);
    click(*d, "chkOption3");
    click(*d, "chkEasy1");
    d->selectPage(4);
    box(*d, "txtCost1")->setText("12");
    d->selectPage(5);
    box(*d, "txtPCost0")->setText("1800");
    d->selectPage(2);
    click(*d, "optAlarm4");
    click(*d, "optAlarm0");
    box(*d, "txtAlarm0")->setText("45");
    click(*d, "chkEasy2");
    d->selectPage(6);
    // The stored TCloseDay=21 showed as 20. After OK, TELCloseDay() reads the typed 10.
    box(*d, "txtClose0")->setText("10");
    click(*d, "optClose0");
    click(*d, "cmdOK");
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(md->AppOptions.WndPos);
    EXPECT_TRUE(md->AppOptions.AutoE);
    EXPECT_FALSE(md->AppOptions.Rest);
    // Values no box edited come back unchanged: Splash, LogFN, AddMin 3, Mode 1, IntervalNext 15,
    // ReDialog, the browse address and NC.
    EXPECT_TRUE(md->AppOptions.Splash);
    EXPECT_EQ(md->AppOptions.LogFN, QStringLiteral("/var/log/my.log"));
    EXPECT_EQ(md->CostTEL->cc_TELAddCostMoneyPerMin(), 12);
    EXPECT_EQ(md->CostTEL->cc_TELAddCostMin(), 3);
    EXPECT_EQ(md->CostPRB->cc_PRBBaseCost(), 1800);
    EXPECT_EQ(md->CostPRB->cc_Mode(), 1);
    EXPECT_EQ(md->ConnTimeClose->ArIvStr(), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(md->ConnTimeClose->ArIvValue(), 45);
    EXPECT_EQ(md->ConnTimeClose->DialogOptions(), 0);
    EXPECT_DOUBLE_EQ(md->ConnTimeClose->IntervalNext(), 15);
    EXPECT_TRUE(md->ConnTimeClose->ReDialog());
    EXPECT_EQ(md->Log->TELCloseDay(), 10);
    EXPECT_FALSE(md->Log->TELCloseisLastDay());
    EXPECT_TRUE(md->Log->TimeSumCloseFlag());
    EXPECT_EQ(md->ShellExec->BrowseAddress(), QStringLiteral("http://example.jp/"));
    EXPECT_TRUE(md->ShellExec->NetscapeFlagSupport());
}

TEST_F(OptionsDialog, CancelKeepsOnlyWhatActsAtOnce)
{
    start("[CPRB]\r\nMode=0\r\nBase=1000\r\n[CLOG]\r\nTCloseBL=False\r\nTCloseDay=15\r\n");
    // The fake chooser returns this path on its next request.
    files.setNextChoice(QStringLiteral("/home/taro/tessa.log"));
    auto d = open();
    click(*d, "chkTELEHO1"); // T_Pop at once
    click(*d, "chkOption3"); // WndPos only on OK
    d->selectPage(3);
    click(*d, "cmd"); // the chosen log file at once
    box(*d, "txt0")->setText("/tmp/typed.log");
    d->selectPage(5);
    click(*d, "optAuto4"); // the plan at once
    box(*d, "txtPCost0")->setText("999");
    d->selectPage(6);
    click(*d, "chkClose0"); // month end at once
    d->selectPage(7);
    box(*d, "txtDef2")->setText("777");
    click(*d, "cmdSetDef"); // the totals at once
    // After Cancel, the effects made at once survive. The typed log path, WndPos and the typed
    // base cost 999 are dropped. The plan's Mode 4 stays and the base cost stays 1000. Month end
    // stays ticked, with TELCloseDay() at 14 from the stored 15. The totals keep 777 from
    // cmdSetDef.
    click(*d, "cmdCancel");
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(md->AppOptions.T_Pop);
    EXPECT_FALSE(md->AppOptions.WndPos);
    EXPECT_EQ(md->AppOptions.LogFN, QStringLiteral("/home/taro/tessa.log"));
    EXPECT_EQ(md->CostPRB->cc_Mode(), 4);
    EXPECT_EQ(md->CostPRB->cc_PRBBaseCost(), 1000);
    EXPECT_TRUE(md->Log->TELCloseisLastDay());
    EXPECT_EQ(md->Log->TELCloseDay(), 14);
    EXPECT_EQ(md->CostTEL->TEL_SumCost(), 777);
}

TEST_F(OptionsDialog, APlainEditOfTheLogPathIsLostOnCancel)
{
    start("[FOPT]\r\nLogFN=/srv/a.log\r\n");
    auto d = open();
    d->selectPage(3);
    QTest::keyClicks(box(*d, "txt0"), "x");
    // Escape rejects the dialog like Cancel. Text typed into the log box is written only by OK or
    // Apply.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(md->AppOptions.LogFN, QStringLiteral("/srv/a.log"));
}

TEST_F(OptionsDialog, FileChooserForTheLog)
{
    const struct {
        const char* name;
        // An empty outcome stands for the user cancelling the chooser.
        QString outcome; // empty: cancelled
        const char* logFN;
    } cases[] = {{"Cancelled", QString(), "/srv/a.log"},
                 {"Chosen", QStringLiteral("/home/taro/new.txt"), "/home/taro/new.txt"}};
    for (const auto& c : cases) {
        start("[FOPT]\r\nLogFN=/srv/a.log\r\n");
        // Requests are cleared each round so that index 0 below is this round's request.
        files.requests.clear();
        files.outcomes = {c.outcome};
        auto d = open();
        d->selectPage(3);
        click(*d, "cmd");
        // A chosen file reaches md and the box at once, without OK. A cancelled chooser leaves
        // both at /srv/a.log.
        EXPECT_EQ(md->AppOptions.LogFN, QString::fromUtf8(c.logFN)) << c.name;
        EXPECT_EQ(box(*d, "txt0")->text(), QString::fromUtf8(c.logFN)) << c.name;
        ASSERT_EQ(files.requests.size(), 1);
        const FileChooserService::Request& r = files.requests[0];
        EXPECT_EQ(r.kind, FileChooserService::Kind::Open);
        EXPECT_EQ(r.title, QStringLiteral("ログの書き込み先"));
        // The chooser opens in the fixture's application folder, with the first of its two filters
        // selected and the dialog as owner.
        EXPECT_EQ(r.folder, QStringLiteral("/app/"));
        EXPECT_EQ(r.filters.size(), 2);
        EXPECT_EQ(r.filterIndex, 0);
        EXPECT_EQ(r.owner, d.get());
    }
}

TEST_F(OptionsDialog, StartPageRuleOnClickAndLeaveAndTheDefaultOnOk)
{
    auto d = open();
    d->selectPage(1);
    OptionsTextBox* start = box(*d, "txt1");
    start->clear();
    // A click into the empty start-page box offers the scheme prefix to type after.
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(start->text(), QStringLiteral("http://"));
    start->setText(QStringLiteral("  HTTP://Example.JP/Tessa/Index.HTML "));
    leave(start);
    // Leaving the box trims the outer spaces and lowercases the scheme and host, while the path
    // keeps its case.
    EXPECT_EQ(start->text(), QStringLiteral("http://example.jp/Tessa/Index.HTML"));
    // Choosing item 2 from Combo1 writes the scheme prefix plus that item's text into the box.
    emit find<QComboBox>(*d, "Combo1")->activated(2);
    EXPECT_EQ(start->text(),
              QStringLiteral("http://") + find<QComboBox>(*d, "Combo1")->itemText(2));
    start->clear();
    // An empty box on OK stores the prefix plus Combo1's item 0.
    click(*d, "cmdOK");
    EXPECT_EQ(md->ShellExec->BrowseAddress(),
              QStringLiteral("http://") + find<QComboBox>(*d, "Combo1")->itemText(0));
}

// The user empties the start page and leaves the box: by Tab, by OK or by
// Apply, both of which take the focus first. Each stores the default page; a
// click into the empty box offers "http://" to type after.
TEST_F(OptionsDialog, AnEmptiedStartPageGetsTheDefaultOnLeavingOkAndApply)
{
    const struct {
        const char* name;
        const char* button; // nullptr: the focus moves on by Tab
    } cases[] = {{"tab", nullptr}, {"ok", "cmdOK"}, {"apply", "cmdApply"}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        md->ShellExec->set_BrowseAddress(QStringLiteral("http://before.example/"));
        auto d = open();
        d->show();
        d->activateWindow();
        // Focus changes only happen in an active window, so the test waits for it before relying
        // on hasFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->selectPage(1);
        OptionsTextBox* start = box(*d, "txt1");
        start->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(start->hasFocus());
        start->clear();
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_EQ(start->text(), QStringLiteral("http://"));
        start->selectAll();
        QTest::keyClick(start, Qt::Key_Delete); // a key in a box enables Apply
        ASSERT_TRUE(start->text().isEmpty());
        if (c.button) {
            click(*d, c.button);
        } else {
            QTest::keyClick(start, Qt::Key_Tab);
            EXPECT_FALSE(start->hasFocus());
            click(*d, "cmdApply");
        }
        EXPECT_EQ(start->text(), ShellPresets::defaultStartPage());
        EXPECT_EQ(md->ShellExec->BrowseAddress(), ShellPresets::defaultStartPage());
        // Closing lets the next round open a new dialog on the same md.
        d->close();
    }
}

TEST_F(OptionsDialog, PlanButtonsFillPresetsAndEnableTheirBoxes)
{
    start(
        "[CPRB]\r\nMode=2\r\nBase=1500\r\nbLimit=30\r\nAddMin=2\r\nAddCost=8\r\nAddLimit=4000\r\n");
    auto d = open();
    // Lists the seven provider boxes, marking each unusable one with a trailing "-".
    auto boxes = [&] {
        QStringList t;
        for (int i = 0; i < 7; ++i) {
            OptionsTextBox* b = box(*d, QStringLiteral("txtPCost%1").arg(i));
            t << b->text() + (usable(b) ? "" : "-");
        }
        return t;
    };
    // The stored cap shows, enabled; the fixed band is disabled.
    EXPECT_EQ(boxes(), QStringList({"1500", "30", "2", "8", "4000", "0-", "0-"}));
    // Each plan button fills preset values into its boxes and writes its Mode to md at once.
    // Disabled boxes show 0. The base box keeps the loaded 1500 under every plan. Plan 1 replaces
    // the stored 30, 2 and 8 with 15, 3 and 10. Plan 2 adds the 5000 cap. Plan 3 disables box 1.
    // Plan 4 fills 7 and 22 into the fixed band and disables the cap.
    d->selectPage(5);
    const struct {
        int plan;
        QStringList expected;
    } cases[] = {
        {0, {"1500", "0-", "0-", "0-", "0-", "0-", "0-"}},
        {1, {"1500", "15", "3", "10", "0-", "0-", "0-"}},
        {2, {"1500", "15", "3", "10", "5000", "0-", "0-"}},
        {3, {"1500", "0-", "3", "10", "0-", "0-", "0-"}},
        {4, {"1500", "15", "3", "10", "0-", "7", "22"}},
    };
    for (const auto& c : cases) {
        click(*d, QStringLiteral("optAuto%1").arg(c.plan));
        EXPECT_EQ(boxes(), c.expected) << c.plan;
        EXPECT_EQ(md->CostPRB->cc_Mode(), c.plan);
    }
}

TEST_F(OptionsDialog, AStoredPlanWithoutAButtonSelectsNone)
{
    // Mode 7 matches none of the five buttons.
    start("[CPRB]\r\nMode=7\r\nBase=100\r\nbLimit=9\r\n");
    auto d = open();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(checked(*d, QStringLiteral("optAuto%1").arg(i))) << i;
    // The boxes still load from the stored values.
    EXPECT_EQ(box(*d, "txtPCost1")->text(), QStringLiteral("9"));
    click(*d, "cmdOK");
    // OK keeps the stored Mode 7 instead of writing one from the unticked buttons.
    EXPECT_EQ(md->CostPRB->cc_Mode(), 7);
}

TEST_F(OptionsDialog, TelephoneToggle)
{
    start("[CTEL]\r\ntMNIn=22\r\ntMNOut=6\r\nMNAddMin=5\r\nMNAddCost=20\r\n");
    auto d = open();
    d->selectPage(4);
    // The four night boxes, txtCost2 to txtCost5, each with "-" when unusable.
    auto night = [&] {
        QStringList t;
        for (int i = 2; i < 6; ++i) {
            OptionsTextBox* b = box(*d, QStringLiteral("txtCost%1").arg(i));
            t << b->text() + (usable(b) ? "" : "-");
        }
        return t;
    };
    EXPECT_FALSE(checked(*d, "chkTELEHO2"));
    EXPECT_EQ(night(), QStringList({"22", "6", "5", "20"}));
    click(*d, "chkTELEHO2");
    // Ticking disables the night boxes and shows 23, 8, 0 and 0.
    EXPECT_EQ(night(), QStringList({"23-", "8-", "0-", "0-"}));
    click(*d, "chkTELEHO2");
    // Unticking enables them again with 23, 8, 4 and 10, not the stored 22, 6, 5 and 20.
    EXPECT_EQ(night(), QStringList({"23", "8", "4", "10"}));
    click(*d, "chkTELEHO2");
    click(*d, "cmdOK");
    // OK with the box ticked stores zero night charges and the 23 shown in the first night box.
    EXPECT_EQ(md->CostTEL->cc_TELMidnightCostMin(), 0);
    EXPECT_EQ(md->CostTEL->cc_TELMidnightCostMoneyPerMin(), 0);
    EXPECT_EQ(md->CostTEL->cc_TELInMidnightTime(), 23);
    // Not stored: the next opening shows it off with the stored night values.
    auto again = open();
    EXPECT_FALSE(checked(*again, "chkTELEHO2"));
    EXPECT_EQ(box(*again, "txtCost4")->text(), QStringLiteral("0"));
    EXPECT_TRUE(usable(box(*again, "txtCost4")));
}

// A page that sets a closing day: its box, the month-end box that replaces
// it and the frame that hides with it, and the closing it stores. The
// provider's month end changes as soon as the box is left, the volume
// month's only on OK.
struct ClosingDayPage {
    // Shown as the test name suffix and in failure messages.
    const char* name;
    // Page index passed to selectPage().
    int page;
    // Object name of the day box that typeAndLeave() edits.
    const char* box;
    // Check box ticked when the closing is at month end.
    const char* monthEndBox;
    // Frame expected hidden exactly when the month-end box is ticked.
    const char* frame;
    // True when the month-end flag reaches md as soon as the box is left, before OK.
    bool monthEndAtOnce;
    // Reads this page's month-end flag from md.
    bool (*monthEnd)(const MdMain&);
    // Reads this page's stored closing day from md.
    std::int32_t (*day)(const MdMain&);
    // The other closings, which the page leaves alone.
    bool (*othersAtMonthEnd)(const MdMain&);
};

// One row per page that keeps its own closing day: the provider charge on page 6 and the volume
// month on page 8.
const ClosingDayPage kClosingDayPages[] = {
    {"ProviderCharge", 6, "txtClose1", "chkClose1", "fraTessa14", true,
     [](const MdMain& m) { return m.Log->PRBCloseisLastDay(); },
     [](const MdMain& m) { return m.Log->PRBCloseDay(); },
     [](const MdMain& m) { return m.Log->TELCloseisLastDay() || m.Volume->CloseIsLastDay(); }},
    {"VolumeMonth", 8, "txtVolClose", "chkVolClose", "fraVolClose", false,
     [](const MdMain& m) { return m.Volume->CloseIsLastDay(); },
     [](const MdMain& m) { return m.Volume->CloseDay(); },
     [](const MdMain& m) { return m.Log->TELCloseisLastDay() || m.Log->PRBCloseisLastDay(); }},
};

// What a test's name and messages show of the page.
void PrintTo(const ClosingDayPage& page, std::ostream* out)
{
    *out << page.name;
}

// Combines the fixture with a ClosingDayPage parameter, so each TEST_P runs once per row of
// kClosingDayPages.
class ClosingDayBox : public OptionsFixture,
                      public ::testing::WithParamInterface<ClosingDayPage> {};

// Each page applies the closing-day rule when its box is left (the rule's
// own cases are in OptionsRulesTest) and OK stores what the box then holds.
TEST_P(ClosingDayBox, FollowsTheRuleWhenLeftAndStoresItOnOk)
{
    // Worked rows: 28 is kept and saved as 28. 29 empties the box, ticks month end and shows one
    // message without a beep. 45 also beeps once. 105 beeps without a message. 0 and an empty box
    // turn to month end silently. The full-width five becomes 5. Month end saves day 0.
    const ClosingDayPage& p = GetParam();
    const struct {
        const char* typed;
        const char* text;
        bool monthEnd;
        int beeps;
        int messages;
        std::int32_t savedDay;
    } cases[] = {
        {"28", "28", false, 0, 0, 28}, {"29", "", true, 0, 1, 0},  {"0", "", true, 0, 0, 0},
        {"45", "", true, 1, 1, 0},     {"105", "", true, 1, 0, 0}, {"", "", true, 0, 0, 0},
        {"５", "5", false, 0, 0, 5},
    };
    for (const auto& c : cases) {
        // Every closing on a fixed day, stored as the day plus one.
        start("[CLOG]\r\nTCloseBL=False\r\nTCloseDay=11\r\nPCloseBL=False\r\nPCloseDay=11\r\n"
              "[CVOL]\r\nCloseBL=False\r\nCloseDay=11\r\n");
        auto d = open();
        d->selectPage(p.page);
        EXPECT_EQ(box(*d, p.box)->text(), QStringLiteral("10")) << "stored plus one";
        // The fixture helper types the text and moves the focus away, which runs the box's leave
        // check.
        typeAndLeave(*d, p.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box(*d, p.box)->text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(checked(*d, p.monthEndBox), c.monthEnd) << c.typed;
        EXPECT_EQ(find(*d, p.frame)->isHidden(), c.monthEnd) << c.typed;
        EXPECT_EQ(fake.sound.played.count(SoundService::Warning), c.beeps) << c.typed;
        ASSERT_EQ(fake.messageBox.shown.size(), c.messages) << c.typed;
        if (c.messages) {
            EXPECT_EQ(fake.messageBox.shown[0].text,
                      QStringLiteral("不正な日付です。\r\n全ての月で共通判定出来ません。"));
            EXPECT_EQ(fake.messageBox.shown[0].style, MessageBoxService::Exclamation);
            EXPECT_EQ(fake.messageBox.shown[0].title, QStringLiteral("Tessa"));
        }
        // Before OK, md shows month end only for the provider page, and only when the typed value
        // led to month end.
        EXPECT_EQ(p.monthEnd(*md), p.monthEndAtOnce && c.monthEnd) << c.typed;
        click(*d, "cmdOK");
        EXPECT_EQ(p.monthEnd(*md), c.monthEnd) << c.typed;
        EXPECT_EQ(p.day(*md), c.savedDay) << c.typed;
        // Each page leaves the other two closings at their fixed days.
        EXPECT_FALSE(p.othersAtMonthEnd(*md)) << c.typed;
    }
}

// The name lambda gives the instances the row names ProviderCharge and VolumeMonth.
INSTANTIATE_TEST_SUITE_P(OptionsDialog, ClosingDayBox, ::testing::ValuesIn(kClosingDayPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialog, MonthEndBoxShowsTheStoredDayAndApplyTicksItAgain)
{
    start("[CLOG]\r\nTCloseBL=True\r\nTCloseDay=21\r\n");
    auto d = open();
    d->selectPage(6);
    // A stored month end shows as an empty day box.
    EXPECT_EQ(box(*d, "txtClose0")->text(), QString());
    click(*d, "chkClose0");
    EXPECT_EQ(box(*d, "txtClose0")->text(), QStringLiteral("20"));
    // Unticking shows the stored day as 20 but leaves md at month end. Only OK or Apply clears it.
    EXPECT_FALSE(md->Log->TELCloseisLastDay());
    box(*d, "txtClose0")->setText("0");
    // Apply runs the leave check first: 0 turns back into month end, ticks the box again and
    // stores day 0.
    click(*d, "cmdApply");
    EXPECT_TRUE(checked(*d, "chkClose0"));
    EXPECT_TRUE(md->Log->TELCloseisLastDay());
    EXPECT_EQ(md->Log->TELCloseDay(), 0);
}

// Leaving a number box rewrites its text. Leading zeros are dropped, an empty box becomes 0 and
// full-width digits become ASCII. A day box differs: there, empty means month end.
TEST_F(OptionsDialog, NumberBoxesPutRightWhatTheyHoldWhenLeft)
{
    const struct {
        const char* name;
        const char* typed;
        const char* expected;
    } cases[] = {{"txtCost0", "007", "7"},
                 {"txtCost1", "", "0"},
                 {"txtPCost4", "０３", "3"},
                 {"txtAlarm1", "", "0"},
                 {"txtDef3", "0050", "50"}};
    auto d = open();
    for (const auto& c : cases) {
        typeAndLeave(*d, c.name, QString::fromUtf8(c.typed));
        EXPECT_EQ(box(*d, c.name)->text(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(OptionsDialog, EnterMovesOnAndFullStopSelectsInANumberBox)
{
    auto d = open();
    d->show();
    // The window must be active for setFocus() and key focus moves to take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->selectPage(4);
    OptionsTextBox* first = box(*d, "txtCost0");
    first->setFocus();
    first->setText("0030");
    QTest::keyClick(first, Qt::Key_Period);
    // Full stop selects the whole text, so the next digit replaces it ("0030" becomes "5").
    EXPECT_EQ(first->selectedText(), QStringLiteral("0030"));
    QTest::keyClick(first, '5');
    EXPECT_EQ(first->text(), QStringLiteral("5"));
    QTest::keyClick(first, 'a');
    // A letter is dropped in a number box.
    EXPECT_EQ(first->text(), QStringLiteral("5"));
    first->setText("007");
    // Return acts as a focus move to the next box instead of pressing the default button. Leaving
    // the box rewrites "007" as "7".
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()); // Enter did not close the dialog
    EXPECT_EQ(QApplication::focusWidget(), box(*d, "txtCost1"));
    EXPECT_EQ(first->text(), QStringLiteral("7"));
}

// OK reached without the focus leaving the box (its shortcut, Enter elsewhere)
// still runs the box's check before applying.
TEST_F(OptionsDialog, OkChecksTheBoxBeingLeftFirst)
{
    start("[CLOG]\r\nTCloseBL=False\r\nTCloseDay=11\r\n");
    auto d = open();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->selectPage(6);
    OptionsTextBox* day = box(*d, "txtClose0");
    day->setFocus();
    day->setText("29");
    click(*d, "cmdOK"); // as the shortcut does: no focus change of its own
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The one message is the rule's reply to day 29, the same as row "29" in ClosingDayBox. OK
    // still accepts, storing month end with day 0.
    EXPECT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(md->Log->TELCloseisLastDay());
    EXPECT_EQ(md->Log->TELCloseDay(), 0);
}

TEST_F(OptionsDialog, AlarmBoxClickWithoutANumber)
{
    auto d = open();
    d->selectPage(2);
    auto* label = find<QLabel>(*d, "lbl6");
    EXPECT_TRUE(label->isHidden());
    OptionsTextBox* alarm = box(*d, "txtAlarm0");
    alarm->clear();
    QTest::mouseClick(alarm, Qt::LeftButton);
    // Clicking the empty alarm box fills in 30, shows lbl6 and plays one Warning. Clicking the
    // next box hides the label again.
    EXPECT_EQ(alarm->text(), QStringLiteral("30"));
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(fake.sound.played, QList<int>({SoundService::Warning}));
    QTest::mouseClick(box(*d, "txtAlarm1"), Qt::LeftButton);
    EXPECT_TRUE(label->isHidden());
}

TEST_F(OptionsDialog, InitialValues)
{
    const struct {
        const char* name;
        // The four txtDef boxes in order. An empty time box leaves that part out. An empty
        // telephone or provider box keeps its stored total.
        QStringList boxes; // hours, minutes, telephone, provider
        std::int64_t accSum;
        std::int64_t limitMem;
        std::int32_t tel;
        std::int32_t prb;
    } cases[] = {
        {"OnlyMinutes", {"", "30", "", ""}, 30 * 60, 30 * 60, 500, 300},
        {"AllEmpty", {"", "", "", ""}, 7200, 0, 500, 300},
        {"HoursAndMinutes", {"2", "15", "", ""}, 8100, 8100, 500, 300},
        {"TelephoneTabbedThrough", {"", "", "0", ""}, 7200, 0, 0, 300},
        {"Totals", {"", "", "1234567", "65432"}, 7200, 0, 1234567, 65432},
    };
    for (const auto& c : cases) {
        // The stored time total is two hours, 7200 seconds, with count 3. The telephone total is
        // 500 and the provider total 300.
        start("[CTIME]\r\nSum=1900/01/01 02:00:00\r\nCount=3\r\n[CTEL]\r\nSum=500\r\n"
              "[CPRB]\r\nSum=300\r\n");
        auto d = open();
        d->selectPage(7);
        for (int i = 0; i < 4; ++i)
            box(*d, QStringLiteral("txtDef%1").arg(i))->setText(c.boxes[i]);
        // AllEmpty keeps 7200 and leaves LimitMem at 0. OnlyMinutes gives 30 × 60 = 1800 for both.
        // HoursAndMinutes gives 2 × 3600 + 15 × 60 = 8100. A typed "0" sets the telephone total to
        // 0, while an empty box keeps 500.
        click(*d, "cmdSetDef");
        EXPECT_EQ(md->Time->AccSumSeconds(), c.accSum) << c.name;
        EXPECT_EQ(md->CostPRB->LimitMem(), c.limitMem) << c.name;
        EXPECT_EQ(md->CostTEL->TEL_SumCost(), c.tel) << c.name;
        EXPECT_EQ(md->CostPRB->PRB_SumCost(), c.prb) << c.name;
        EXPECT_EQ(box(*d, "txtDef1")->text(), c.boxes[1]) << c.name;
        // setText() sends no key events, so Apply stays off, and cmdSetDef does not enable it
        // either.
        EXPECT_FALSE(applyEnabled(*d)) << c.name;
    }
}

TEST_F(OptionsDialog, ClearingTheTotalsAsksFirst)
{
    for (int answer : {MessageBoxService::No, MessageBoxService::Yes}) {
        start("[CTIME]\r\nSum=1900/01/01 02:00:00\r\nCount=3\r\n[CTEL]\r\nSum=500\r\n"
              "[CPRB]\r\nSum=300\r\n");
        // The fake answers this one question with the chosen button.
        fake.messageBox.setNextAnswer(answer);
        auto d = open();
        click(*d, "cmdErase");
        ASSERT_EQ(fake.messageBox.shown.size(), 1);
        EXPECT_EQ(fake.messageBox.shown[0].text,
                  QStringLiteral("現在までの積算値を全てクリアします。\r\nよろしいですか？"));
        EXPECT_EQ(fake.messageBox.shown[0].style,
                  MessageBoxService::YesNo | MessageBoxService::Information);
        const bool yes = answer == MessageBoxService::Yes;
        // No keeps every total: 500, 300, 7200 seconds and count 3. Yes clears all four to 0.
        EXPECT_EQ(md->CostTEL->TEL_SumCost(), yes ? 0 : 500);
        EXPECT_EQ(md->CostPRB->PRB_SumCost(), yes ? 0 : 300);
        EXPECT_EQ(md->Time->AccSumSeconds(), yes ? 0 : 7200);
        EXPECT_EQ(md->Time->Acc_Count(), yes ? 0 : 3);
    }
}

TEST_F(OptionsDialog, StartUpButtonRegistersTessaline)
{
    auto d = open();
    click(*d, "cmdLink");
    // The button records one start-up registration under that name in the fixture's links list and
    // shows no message.
    EXPECT_EQ(links, QStringList({"Tessaline"}));
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
}

TEST_F(OptionsDialog, VolumePageShowsThePlanAndOkWritesTheEditsBack)
{
    start("[CVPLAN]\r\nAllowMB=3500\r\nAllowGB=True\r\nOver=1\r\nBlockMB=500\r\n"
          "BlockYen=550\r\nCapYen=2200\r\nAlarm1=70\r\nAlarm2=95\r\nDOpt=1\r\nNight=True\r\n");
    auto d = open();
    d->selectPage(8);
    QStringList vol;
    for (int i = 0; i < 6; ++i)
        vol << box(*d, QStringLiteral("txtVol%1").arg(i))->text();
    // AllowMB=3500 with AllowGB shows as 3.5 in GB. The other five boxes show BlockMB, BlockYen,
    // CapYen, Alarm1 and Alarm2 as stored.
    EXPECT_EQ(vol, QStringList({"3.5", "500", "550", "2200", "70", "95"}));
    EXPECT_TRUE(checked(*d, "optVolUnit1"));
    EXPECT_TRUE(checked(*d, "optVolOver1"));
    // Over=1 ticks optVolOver1 and keeps the block boxes usable.
    EXPECT_TRUE(usable(box(*d, "txtVol2")));
    EXPECT_TRUE(checked(*d, "optVolAlarm1"));
    EXPECT_TRUE(checked(*d, "chkVolNight"));

    box(*d, "txtVol0")->setText("20");
    click(*d, "optVolOver0");
    // optVolOver0 disables the block boxes. After OK, BlockMB keeps the stored 500.
    EXPECT_FALSE(usable(box(*d, "txtVol1"))) << "the block boxes count only per block";
    box(*d, "txtVol5")->setText("100");
    click(*d, "optVolAlarm2");
    click(*d, "chkVolNight");
    EXPECT_EQ(md->CostVOL->AllowMB(), 3500) << "nothing changes before OK";
    click(*d, "cmdOK");
    const c_CostVOL& plan = *md->CostVOL;
    // 20 typed in GB is stored as 20 × 1000 = 20000 MB.
    EXPECT_EQ(plan.AllowMB(), 20000);
    EXPECT_TRUE(plan.AllowGB());
    EXPECT_EQ(plan.OverMode(), c_CostVOL::SpeedCut);
    EXPECT_EQ(plan.BlockMB(), 500);
    EXPECT_EQ(plan.AlarmPercent(0), 70);
    // Alarm 100 from txtVol5, and optVolAlarm2 gives ForceDisconnect.
    EXPECT_EQ(plan.AlarmPercent(1), 100);
    EXPECT_EQ(plan.DialogOptions(), c_CostVOL::ForceDisconnect);
    EXPECT_FALSE(plan.QuietAtNight());
}

TEST_F(OptionsDialog, VolumeUnitSwitchKeepsTheAllowance)
{
    // Without stored volume settings the unit starts as MB, so clicking optVolUnit0 leaves 3000 as
    // typed.
    const struct {
        const char* typed;
        const char* unit; // clicked in turn
        const char* shown;
        std::int32_t savedMB;
    } cases[] = {
        {"3000", "optVolUnit1", "3", 3000},    {"2500", "optVolUnit1", "2.5", 2500},
        {"1", "optVolUnit1", "0.001", 1},      {"", "optVolUnit1", "", 0},
        {"3000", "optVolUnit0", "3000", 3000}, {"99999999", "optVolUnit1", "99999.999", 99999999},
    };
    for (const auto& c : cases) {
        start();
        auto d = open();
        d->selectPage(8);
        box(*d, "txtVol0")->setText(QString::fromUtf8(c.typed));
        click(*d, c.unit);
        // Switching to GB divides by 1000 in the text: 3000 becomes 3, 2500 becomes 2.5, 1 becomes
        // 0.001 and 99999999 becomes 99999.999. An empty box stays empty and stores 0.
        EXPECT_EQ(box(*d, "txtVol0")->text(), QString::fromUtf8(c.shown)) << c.typed << c.unit;
        click(*d, "cmdOK");
        EXPECT_EQ(md->CostVOL->AllowMB(), c.savedMB) << c.typed << c.unit;
        EXPECT_EQ(md->CostVOL->AllowGB(), QString(c.unit) == "optVolUnit1");
    }
}

// The allowance as typed key by key (Backspace as "\b"), then the unit
// clicked, then OK: what is stored, or the error line and the dialog kept open
// on the volume page with the stored plan unchanged (3500 MB, shown in GB).
TEST_F(OptionsDialog, VolumeAllowanceTakesDecimalsAndRefusesWhatItCannotHold)
{
    // Marks rows where OK is refused and the stored 3500 MB remains.
    constexpr std::int32_t kUnchanged = 3500;
    const struct {
        const char* unitBefore; // clicked before typing; nullptr: GB as stored
        const char* keys;
        const char* unitAfter; // clicked after typing; nullptr: none
        const char* shown;     // the box before OK
        std::int32_t storedMB; // kUnchanged: refused
        // Accepted rows: GB takes up to three decimals, and MB takes a whole number, with "1500.0"
        // allowed. Refused rows: a fraction of a MB (0.0005 GB, or 1.5 typed in MB, including
        // after the switch to 0.0015 GB), more than 99999999 MB (100000 GB, or 123456789 MB
        // switched to GB), two points, or a lone point.
        bool storedGB;
    } cases[] = {
        {nullptr, "1.5", nullptr, "1.5", 1500, true},
        {nullptr, "0.001", nullptr, "0.001", 1, true},
        {nullptr, "99999.999", nullptr, "99999.999", 99999999, true},
        {nullptr, "1.55\b", nullptr, "1.5", 1500, true},
        {nullptr, "0", nullptr, "0", 0, true},
        {nullptr, ".5", nullptr, ".5", 500, true},
        {nullptr, "1.5", "optVolUnit0", "1500", 1500, false},
        {"optVolUnit0", "1500", nullptr, "1500", 1500, false},
        {"optVolUnit0", "1500.0", nullptr, "1500.0", 1500, false},
        {"optVolUnit0", "5", "optVolUnit1", "0.005", 5, true},
        {"optVolUnit0", "1.5", "optVolUnit1", "0.0015", kUnchanged, true},
        {nullptr, "0.0005", nullptr, "0.0005", kUnchanged, true},
        {nullptr, "100000", nullptr, "100000", kUnchanged, true},
        {nullptr, "1.2.3", nullptr, "1.2.3", kUnchanged, true},
        {nullptr, ".", nullptr, ".", kUnchanged, true},
        {"optVolUnit0", "1.5", nullptr, "1.5", kUnchanged, false},
        {"optVolUnit0", "123456789", "optVolUnit1", "123456.789", kUnchanged, true},
    };
    for (const auto& c : cases) {
        start("[CVPLAN]\r\nAllowMB=3500\r\nAllowGB=True\r\n");
        auto d = open();
        d->selectPage(8);
        if (c.unitBefore)
            click(*d, c.unitBefore);
        OptionsTextBox* allowance = box(*d, "txtVol0");
        allowance->clear();
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\b')
                QTest::keyClick(allowance, Qt::Key_Backspace);
            else
                QTest::keyClicks(allowance, QString(QChar(*k)));
        }
        if (c.unitAfter)
            click(*d, c.unitAfter);
        EXPECT_EQ(allowance->text(), QString::fromUtf8(c.shown)) << c.keys;
        const bool refused = c.storedMB == kUnchanged;
        const QLabel* line = find<QLabel>(*d, "lblVolAllowance");
        // A refused allowance replaces the hint line with a bold error line.
        EXPECT_EQ(line->text(), refused ? QStringLiteral("数値エラー：1MB 単位，99999999MB まで")
                                        : QStringLiteral("1GB = 1000MB，0 で上限なし"))
            << c.keys;
        EXPECT_EQ(line->font().bold(), refused) << c.keys;
        EXPECT_GE(line->width(), line->sizeHint().width()) << "the whole line shows";
        EXPECT_LE(line->geometry().right(), line->parentWidget()->width() - 4) << "in its frame";
        d->selectPage(0); // OK pressed from another page
        fake.sound.played.clear();
        click(*d, "cmdOK");
        EXPECT_EQ(d->result(), refused ? QDialog::Rejected : QDialog::Accepted) << c.keys;
        EXPECT_EQ(md->CostVOL->AllowMB(), c.storedMB) << c.keys;
        // A refused OK keeps the stored GB unit, whatever unit the row clicked.
        EXPECT_EQ(md->CostVOL->AllowGB(), refused || c.storedGB) << c.keys;
        if (refused) {
            // The refusal brings back the volume page even though OK was pressed from page 0,
            // plays one Warning and leaves the text as typed.
            EXPECT_EQ(d->currentPage(), 8) << c.keys;
            EXPECT_EQ(fake.sound.played, QList<int>({SoundService::Warning})) << c.keys;
            EXPECT_EQ(allowance->text(), QString::fromUtf8(c.shown)) << "changed silently";
        }
    }
}

TEST_F(OptionsDialog, ApplyRefusesAnAllowanceItCannotHoldAndTakesItOncePutRight)
{
    start("[CVPLAN]\r\nAllowMB=3500\r\nAllowGB=True\r\n");
    auto d = open();
    d->selectPage(8);
    OptionsTextBox* allowance = box(*d, "txtVol0");
    allowance->clear();
    QTest::keyClicks(allowance, "2.0005");
    box(*d, "txtVol4")->setText("50");
    click(*d, "cmdApply");
    EXPECT_EQ(md->CostVOL->AllowMB(), 3500);
    // 80 is the alarm value before this Apply, unchanged because the refusal blocks the whole
    // Apply.
    EXPECT_EQ(md->CostVOL->AlarmPercent(0), 80) << "nothing is applied while one box is refused";
    EXPECT_EQ(allowance->selectedText(), QStringLiteral("2.0005")) << "ready to be typed over";
    QTest::keyClick(allowance, Qt::Key_End);
    // Removing the last digit leaves "2.000". The line turns back to the hint at once, before
    // Apply.
    QTest::keyClick(allowance, Qt::Key_Backspace);
    EXPECT_EQ(find<QLabel>(*d, "lblVolAllowance")->text(),
              QStringLiteral("1GB = 1000MB，0 で上限なし"));
    click(*d, "cmdApply");
    EXPECT_EQ(md->CostVOL->AllowMB(), 2000);
    EXPECT_EQ(md->CostVOL->AlarmPercent(0), 50);
    // Apply rewrites the accepted text as "2", 2000 MB in GB.
    EXPECT_EQ(allowance->text(), QStringLiteral("2"));
}

TEST_F(OptionsDialog, VolumeBoxesOutOfRangeComeBackAsThePlanTakesThem)
{
    start("[CVPLAN]\r\nOver=1\r\n");
    auto d = open();
    d->selectPage(8);
    box(*d, "txtVol1")->setText("0"); // a block of nothing
    box(*d, "txtVol5")->setText("0"); // one threshold off
    click(*d, "cmdOK");
    // A block of 0 MB comes back as 100, both in md and in the box.
    EXPECT_EQ(md->CostVOL->BlockMB(), 100);
    // A threshold of 0 is kept as 0, in md and in the box.
    EXPECT_EQ(md->CostVOL->AlarmPercent(1), 0);
    EXPECT_EQ(box(*d, "txtVol1")->text(), QStringLiteral("100"));
    EXPECT_EQ(box(*d, "txtVol5")->text(), QStringLiteral("0"));
}

TEST_F(OptionsDialog, VolumeMonthEndAndRecordSwitch)
{
    start("[CVOL]\r\nCloseBL=True\r\nCloseDay=21\r\nRecord=False\r\n");
    auto d = open();
    d->selectPage(8);
    EXPECT_TRUE(checked(*d, "chkVolClose"));
    // The stored month end shows as an empty day box.
    EXPECT_EQ(box(*d, "txtVolClose")->text(), QString());
    EXPECT_FALSE(checked(*d, "chkVolRecord"));
    click(*d, "chkVolClose");
    // Unticking shows the stored 21 as 20 and enables Apply.
    EXPECT_EQ(box(*d, "txtVolClose")->text(), QStringLiteral("20"));
    EXPECT_TRUE(applyEnabled(*d));
    click(*d, "chkVolRecord");
    click(*d, "cmdCancel");
    // After Cancel, both the volume month end and the record switch stay as stored.
    EXPECT_TRUE(md->Volume->CloseIsLastDay()) << "month end changes on OK only";
    EXPECT_FALSE(md->Volume->RecordOn());

    auto again = open();
    again->selectPage(8);
    click(*again, "chkVolClose");
    click(*again, "chkVolRecord");
    click(*again, "cmdOK");
    EXPECT_FALSE(md->Volume->CloseIsLastDay());
    // On OK the unticked box stores its shown 20 as the closing day, and the record switch turns
    // on.
    EXPECT_EQ(md->Volume->CloseDay(), 20);
    EXPECT_TRUE(md->Volume->RecordOn());
}

TEST_F(OptionsDialog, AnEmptyBoxOnApplyCountsAsZero)
{
    auto d = open();
    box(*d, "txtCost1")->clear();
    // Set with setText(), so the key filter never drops the letter.
    box(*d, "txtAlarm1")->setText("x");
    click(*d, "cmdOK");
    // On OK, the empty box and the box holding "x" are both stored as 0.
    EXPECT_EQ(md->CostTEL->cc_TELAddCostMoneyPerMin(), 0);
    EXPECT_DOUBLE_EQ(md->ConnTimeClose->IntervalNext(), 0);
}

} // namespace
