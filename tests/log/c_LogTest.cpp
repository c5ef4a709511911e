#include "LogFixture.h"

namespace {

const QString kTelQuestion =
    QStringLiteral("電話料金の締め日です。\r\n電話料金積算値を初期化しますか？");
const QString kTelDeclined = QStringLiteral("電話料金を初期化しませんでした。");
const QString kPrbQuestion =
    QStringLiteral("プロバイダ料金の締め日です。\r\n料金積算値を初期化しますか？");
const QString kPrbDeclined = QStringLiteral("プロバイダ料金を初期化しませんでした。");
const QString kTime = QStringLiteral("接続時間");
const QString kCount = QStringLiteral("回数");
const QString kTel = QStringLiteral("電話料金");
const QString kPrb = QStringLiteral("プロバイダ料金");

using c_LogTest = LogFixture;

} // namespace

TEST_F(c_LogTest, DefaultsWhenTheSectionIsMissing)
{
    start(at(2000, 3, 5, 10));
    EXPECT_EQ(log->lastCheckDate(), at(2000, 3, 5));
    EXPECT_FALSE(log->QueryTELLogClosed());
    EXPECT_FALSE(log->QueryPRBLogClosed());
    EXPECT_TRUE(log->TimeSumCloseFlag());
    EXPECT_TRUE(log->TELCloseisLastDay());
    EXPECT_TRUE(log->PRBCloseisLastDay());
    EXPECT_EQ(log->TELCloseDay(), -1);
    EXPECT_EQ(log->PRBCloseDay(), -1);
    EXPECT_TRUE(fake.profile.writes.isEmpty()); // nothing to repair
    EXPECT_EQ(log->MnLogPath(), historyFile);
}

TEST_F(c_LogTest, UnreadableDateIsRepairedAtOnce)
{
    for (const char* bad : {"abc", "", "2000/02/30", "2000/03/05 25:00:00", "05.03.2000"}) {
        stored(QByteArray("[CLOG]\r\nODate=") + bad + "\r\n");
        fake.profile.writes.clear();
        start(at(2000, 3, 5, 10, 11, 12));
        EXPECT_EQ(setting("ODate"), "2000/03/05") << bad; // before any save
        EXPECT_EQ(fake.profile.writes, QStringList{settingsFile + "|CLOG|ODate"}) << bad;
        EXPECT_EQ(log->lastCheckDate(), at(2000, 3, 5)) << bad;
        stop();
    }
}

TEST_F(c_LogTest, SavesItsSectionWithTheDayOfTheLastCheck)
{
    stored("[CLOG]\r\nODate=2000/02/27 18:00:00\r\n");
    start(at(2000, 2, 28, 12));
    log->LogClose();
    log->set_TimeSumCloseFlag(false);
    log->set_TELCloseisLastDay(false);
    log->set_TELCloseDay(20);
    log->set_PRBCloseDay(0);
    EXPECT_EQ(log->TELCloseDay(), 20);
    // A connection runs past midnight into March and the program ends before any check.
    fake.clock.set(at(2000, 3, 1, 1, 30));
    stop();
    EXPECT_EQ(setting("ODate"), "2000/02/28 00:00:00");
    EXPECT_EQ(setting("CLOSEDtf"), "False");
    EXPECT_EQ(setting("CLOSEDpf"), "False");
    EXPECT_EQ(setting("CLOSEtsf"), "False");
    EXPECT_EQ(setting("TCloseBL"), "False");
    EXPECT_EQ(setting("PCloseBL"), "True");
    EXPECT_EQ(setting("TCloseDay"), "21");
    EXPECT_EQ(setting("PCloseDay"), "1");
    // So February's provider closing still comes at the next start.
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    start(at(2000, 3, 1, 9));
    log->LogClose();
    EXPECT_EQ(boxTexts(), (QStringList{kPrbQuestion, kPrbDeclined}));
}

TEST_F(c_LogTest, MonthEndClosingRecordsThePreviousMonthAndResets)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    log->LogClose();

    ASSERT_EQ(fake.messageBox.shown.size(), 2);
    EXPECT_EQ(fake.messageBox.shown[0].text, kTelQuestion);
    EXPECT_EQ(fake.messageBox.shown[0].style, 36);
    EXPECT_EQ(fake.messageBox.shown[0].title, "Tessa");
    EXPECT_EQ(fake.messageBox.shown[1].text, kPrbQuestion);
    EXPECT_EQ(fake.messageBox.shown[1].style, 36);
    EXPECT_EQ(history("200002", kTime), "0012:34:56");
    EXPECT_EQ(history("200002", kCount), "7");
    EXPECT_EQ(history("200002", kTel), "1230");
    EXPECT_EQ(history("200002", kPrb), "450");
    EXPECT_EQ(time->strAcc_Sum(), "0000:00:00");
    EXPECT_EQ(time->Acc_Count(), 0);
    EXPECT_EQ(tel->TEL_SumCost(), 0);
    EXPECT_EQ(prb->PRB_SumCost(), 0);
    EXPECT_EQ(prb->LimitMem(), 0); // the included hours start again
    EXPECT_TRUE(log->QueryTELLogClosed());
    EXPECT_TRUE(log->QueryPRBLogClosed());
    EXPECT_EQ(log->lastCheckDate(), at(2000, 3, 5));

    // The next check finds the month unchanged: no question, flags back to False.
    fake.clock.advanceSeconds(1);
    log->LogClose();
    EXPECT_EQ(fake.messageBox.shown.size(), 2);
    EXPECT_FALSE(log->QueryTELLogClosed());
    EXPECT_FALSE(log->QueryPRBLogClosed());
}

TEST_F(c_LogTest, AnsweringNoKeepsTheTotalsAndSaysSo)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    fake.messageBox.setNextAnswer(MessageBoxService::Ok); // the notice
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    log->LogClose();
    EXPECT_EQ(boxTexts(), (QStringList{kTelQuestion, kTelDeclined, kPrbQuestion, kPrbDeclined}));
    EXPECT_EQ(fake.messageBox.shown[1].style, 64);
    EXPECT_EQ(fake.messageBox.shown[3].style, 64);
    EXPECT_FALSE(fake.profile.files.contains(historyFile));
    EXPECT_EQ(time->strAcc_Sum(), "0012:34:56");
    EXPECT_EQ(time->Acc_Count(), 7);
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
    EXPECT_EQ(prb->PRB_SumCost(), 450);
    EXPECT_TRUE(log->QueryTELLogClosed());
    EXPECT_TRUE(log->QueryPRBLogClosed());

    // Asked once: a restart on the same day does not ask again.
    restart(at(2000, 3, 5, 11));
    log->LogClose();
    EXPECT_EQ(fake.messageBox.shown.size(), 4);
}

TEST_F(c_LogTest, NoBoxAtAllCountsAsNo)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\nPCloseBL=False\r\nPCloseDay=21\r\n");
    start(at(2000, 3, 5, 10));
    fake.messageBox.setNextAnswer(MessageBoxService::Failed);
    log->LogClose();
    // The common routine's fallback notice, then ours.
    ASSERT_EQ(fake.messageBox.shown.size(), 3);
    EXPECT_EQ(fake.messageBox.shown[1].title, "Error");
    EXPECT_EQ(fake.messageBox.shown[2].text, kTelDeclined);
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
    EXPECT_TRUE(log->QueryTELLogClosed());
}

TEST_F(c_LogTest, FixedClosingDayAsksOnTheResetDayOnce)
{
    // Closing day 20: the telephone total is reset on the 21st; the provider closes at month end.
    stored(totals() + "[CLOG]\r\nODate=2000/03/19\r\nTCloseBL=False\r\nTCloseDay=21\r\n");
    start(at(2000, 3, 20, 22));
    EXPECT_EQ(log->TELCloseDay(), 20);
    log->LogClose();
    fake.clock.set(at(2000, 3, 20, 23, 59, 59));
    log->LogClose();
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());

    fake.clock.set(at(2000, 3, 21, 0, 0, 1));
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    log->LogClose();
    EXPECT_EQ(boxTexts(), QStringList{kTelQuestion});
    EXPECT_EQ(historyKeys("200002"), (QStringList{kTime, kCount, kTel}));
    EXPECT_EQ(tel->TEL_SumCost(), 0);
    EXPECT_EQ(prb->PRB_SumCost(), 450);
    EXPECT_TRUE(log->QueryTELLogClosed());
    EXPECT_FALSE(log->QueryPRBLogClosed());

    for (DateTime later : {at(2000, 3, 21, 0, 0, 2), at(2000, 3, 21, 18), at(2000, 3, 22, 9)}) {
        fake.clock.set(later);
        log->LogClose();
    }
    restart(at(2000, 3, 21, 20));
    log->LogClose();
    EXPECT_EQ(fake.messageBox.shown.size(), 1);
}

TEST_F(c_LogTest, FixedClosingDayMissedWhileNotRunningComesAtTheNextStart)
{
    stored(totals() + "[CLOG]\r\nODate=2000/03/19\r\nTCloseBL=False\r\nTCloseDay=21\r\n"
                      "PCloseBL=False\r\nPCloseDay=11\r\n");
    start(at(2000, 3, 23, 8));
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    log->LogClose();
    EXPECT_EQ(boxTexts(),
              QStringList{kTelQuestion}); // the provider's 11th was before the last check
    EXPECT_EQ(history("200002", kTel), "1230");
}

TEST_F(c_LogTest, ClosingDay28InAShortFebruaryResetsOnMarch1st)
{
    stored(totals() + "[CLOG]\r\nODate=2001/02/28\r\nTCloseBL=False\r\nTCloseDay=29\r\n");
    start(at(2001, 3, 1, 7));
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    log->LogClose();
    EXPECT_EQ(boxTexts(), (QStringList{kTelQuestion, kPrbQuestion}));
    // February's closing, recorded as always under the month before.
    EXPECT_EQ(history("200101", kTel), "1230");
    // March's own closing still comes on the 29th, and only the telephone's.
    tel->set_TEL_SumCost(880);
    fake.clock.set(at(2001, 3, 29, 7));
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    log->LogClose();
    EXPECT_EQ(boxTexts(), (QStringList{kTelQuestion, kPrbQuestion, kTelQuestion}));
    EXPECT_EQ(history("200101", kTel), "1230");
    EXPECT_EQ(history("200102", kTel), "880");
}

TEST_F(c_LogTest, MonthlyHistoryOffNeverCloses)
{
    options.MnthLog = false;
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\nCLOSEDtf=True\r\nCLOSEDpf=True\r\n");
    start(at(2000, 3, 5, 10));
    EXPECT_TRUE(log->QueryTELLogClosed());
    log->LogClose();
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
    EXPECT_FALSE(log->QueryTELLogClosed());
    EXPECT_FALSE(log->QueryPRBLogClosed());
    EXPECT_EQ(log->lastCheckDate(), at(2000, 3, 5));
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
}

TEST_F(c_LogTest, TimeTotalsCloseWithTheChosenCharge)
{
    struct Case {
        bool withTelephone;
        QStringList telKeys, prbKeys;
    } const cases[] = {
        {true, {kTime, kCount, kTel}, {kPrb}},
        {false, {kTel}, {kTime, kCount, kPrb}},
    };
    for (const Case& c : cases) {
        fake.profile.files.clear();
        fake.profile.writes.clear();
        stored(totals());
        start(at(2000, 3, 5, 10));
        log->set_TimeSumCloseFlag(c.withTelephone);
        log->TELLogDraw();
        EXPECT_EQ(historyKeys("200002"), c.telKeys) << c.withTelephone;
        EXPECT_EQ(time->Acc_Count(), c.withTelephone ? 0 : 7);
        fake.clock.set(at(2000, 4, 5, 10));
        log->PRBLogDraw();
        EXPECT_EQ(historyKeys("200003"), c.prbKeys) << c.withTelephone;
        EXPECT_EQ(time->Acc_Count(), 0);
        EXPECT_EQ(history(c.withTelephone ? "200002" : "200003", kTime), "0012:34:56");
        stop();
    }
}

TEST_F(c_LogTest, ManualClearWritesAllFourUnderThePreviousMonth)
{
    stored(totals());
    start(at(2000, 1, 10, 15));
    EXPECT_TRUE(log->TELLogDraw());
    EXPECT_TRUE(log->PRBLogDraw());
    EXPECT_EQ(history("199912", kTime), "0012:34:56");
    EXPECT_EQ(history("199912", kCount), "7");
    EXPECT_EQ(history("199912", kTel), "1230");
    EXPECT_EQ(history("199912", kPrb), "450");
    EXPECT_EQ(time->strAcc_Sum(), "0000:00:00");
    EXPECT_EQ(tel->TEL_SumCost(), 0);
    EXPECT_EQ(prb->PRB_SumCost(), 0);
    EXPECT_EQ(prb->LimitMem(), 0);
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
    // Always the common folder's history, also with per-user settings.
    options.UserDEF = true;
    log->TELLogDraw();
    EXPECT_EQ(fake.profile.writes.last(), historyFile + "|199912|" + kTel);
}

// Written values reach the disk at the save that follows them; the totals are
// reset only once the history is on the disk.
TEST_F(c_LogTest, HistoryWhoseSaveFailsKeepsTheTotals)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.profile.problems.insert(historyFile, "No space left on device");
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    log->LogClose();
    // Both questions come first; the closing that failed is reported after them.
    ASSERT_EQ(fake.messageBox.shown.size(), 4) << boxTexts().join('\n').toStdString();
    EXPECT_TRUE(fake.messageBox.shown[3].text.startsWith("月間履歴を保存できませんでした。"));
    EXPECT_EQ(time->Acc_Count(), 7);
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
}

// A closing writes all its keys, saves them in one save and resets after it.
TEST_F(c_LogTest, AClosingIsSavedOnceAfterAllItsKeys)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.profile.log.clear();
    EXPECT_TRUE(log->TELLogDraw());
    EXPECT_EQ(
        fake.profile.log.mid(0, 4),
        (QStringList{QStringLiteral("200002/接続時間=0012:34:56"), QStringLiteral("200002/回数=7"),
                     QStringLiteral("200002/電話料金=1230"), QStringLiteral("flush")}));
    EXPECT_EQ(fake.profile.log.count(QStringLiteral("flush")), 1);
    EXPECT_EQ(time->Acc_Count(), 0);
    EXPECT_EQ(tel->TEL_SumCost(), 0);
}

TEST_F(c_LogTest, HistoryThatCannotBeWrittenKeepsTheTotals)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.profile.readOnly = true;
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    log->LogClose();
    // Both questions come first; the closing that failed is reported after them.
    ASSERT_EQ(fake.messageBox.shown.size(), 4);
    EXPECT_EQ(boxTexts().mid(0, 3), (QStringList{kTelQuestion, kPrbQuestion, kPrbDeclined}));
    EXPECT_TRUE(fake.messageBox.shown[3].text.startsWith("月間履歴を保存できませんでした。"));
    EXPECT_TRUE(fake.messageBox.shown[3].text.contains(historyFile));
    EXPECT_EQ(fake.messageBox.shown[3].style, MessageBoxService::Stop);
    EXPECT_EQ(time->Acc_Count(), 7);
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
    EXPECT_TRUE(log->QueryTELLogClosed()); // asked once all the same
}

// The history of a closing is written key by key; when the last key fails,
// nothing may have been reset, as the box says.
TEST_F(c_LogTest, AClosingWhoseLastKeyFailsResetsNothing)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    FailingKeyProfile failing{fake.profile, kTel};
    historyProfile = &failing;
    start(at(2000, 3, 5, 10));
    EXPECT_FALSE(log->TELLogDraw());
    EXPECT_EQ(history("200002", kTime), "0012:34:56"); // written before the failure
    EXPECT_EQ(time->strAcc_Sum(), "0012:34:56");
    EXPECT_EQ(time->Acc_Count(), 7);
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(fake.messageBox.shown[0].text.endsWith("積算値は初期化しませんでした。"));

    // With the time closed by the provider closing: its charge key fails last.
    restart(at(2000, 3, 5, 10));
    log->set_TimeSumCloseFlag(false);
    failing.key = kPrb;
    EXPECT_FALSE(log->PRBLogDraw());
    EXPECT_EQ(time->Acc_Count(), 7);
    EXPECT_EQ(prb->PRB_SumCost(), 450);
    EXPECT_NE(prb->LimitMem(), 0);
}

// The program ends (a termination signal, the end of the session) while a
// closing question is open: the box goes away unanswered. That is no "No":
// the closing stays due, is not marked asked, and is asked at the next start.
TEST_F(c_LogTest, AQuestionTheProgramsEndTookDownIsAskedAgainAtTheNextStart)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.messageBox.setNextAnswer(MessageBoxService::Unanswered);
    log->LogClose();
    EXPECT_EQ(boxTexts(), QStringList{kTelQuestion}); // neither a notice nor the next question
    EXPECT_FALSE(log->QueryTELLogClosed());
    EXPECT_FALSE(log->QueryPRBLogClosed());
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
    restart(at(2000, 3, 5, 10, 1));
    EXPECT_EQ(setting("ODate"), "2000/02/27 00:00:00");
    EXPECT_EQ(setting("CLOSEDtf"), "False");

    // Answered Yes to the first and then taken down at the second: nothing is
    // closed yet, so both are asked again and the month is closed only once.
    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    fake.messageBox.setNextAnswer(MessageBoxService::Unanswered);
    log->LogClose();
    EXPECT_EQ(tel->TEL_SumCost(), 1230);
    EXPECT_FALSE(fake.profile.files.contains(historyFile));
    restart(at(2000, 3, 5, 10, 2));
    fake.messageBox.shown.clear();
    fake.messageBox.defaultAnswer = MessageBoxService::Yes;
    log->LogClose();
    EXPECT_EQ(boxTexts(), (QStringList{kTelQuestion, kPrbQuestion}));
    EXPECT_EQ(history("200002", kTel), "1230");
    EXPECT_EQ(history("200002", kPrb), "450");
    EXPECT_EQ(tel->TEL_SumCost(), 0);
    EXPECT_EQ(log->lastCheckDate(), at(2000, 3, 5));
}

TEST_F(c_LogTest, ACheckWhileAQuestionIsOpenAsksNothing)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\nTCloseBL=False\r\nTCloseDay=6\r\n");
    QStringList asked;
    // The entry timer ticks while each question is open.
    start(at(2000, 3, 6, 10), [&](const QString& text, int) {
        asked.append(text);
        fake.clock.advanceSeconds(1);
        log->LogClose();
        fake.clock.advanceSeconds(1);
        log->LogClose();
        return int(MessageBoxService::No);
    });
    log->LogClose();
    EXPECT_EQ(asked, (QStringList{kTelQuestion, kTelDeclined, kPrbQuestion, kPrbDeclined}));
    EXPECT_TRUE(log->QueryTELLogClosed());
    EXPECT_TRUE(log->QueryPRBLogClosed());
}

TEST_F(c_LogTest, AnAnsweredClosingDoesNotHideTheNextOne)
{
    stored(totals() + "[CLOG]\r\nODate=2000/02/27\r\n");
    start(at(2000, 3, 5, 10));
    fake.messageBox.defaultAnswer = MessageBoxService::Yes;
    log->LogClose();
    // Ended before any further check: the flags are saved as True.
    restart(at(2000, 4, 2, 9));
    EXPECT_TRUE(log->QueryTELLogClosed());
    tel->set_TEL_SumCost(770);
    log->LogClose();
    EXPECT_EQ(boxTexts(), (QStringList{kTelQuestion, kPrbQuestion, kTelQuestion, kPrbQuestion}));
    EXPECT_EQ(history("200002", kTel), "1230");
    EXPECT_EQ(history("200003", kTel), "770");
}
