/*
 * Tests the popup windows InfoDialogPopups opens: InfoDialog notices with one OK button and
 * InfoDialog2 questions with two. Each window counts its own time-out through countDown, so tests
 * tick it by hand and then flush deferred deletions to see whether it closed. PopupEnv wires the
 * connection-time alarm to the popups and counts its hang-ups. QuestionEnv opens the volume
 * question with AlarmDialogActions that record each answer.
 */
#include "ui/InfoDialog.h"
#include "accounting/AccountingEnv.h"
#include "accounting/AlarmDialogActions.h"
#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostTEL.h"
#include "fakes/FakeSound.h"
#include "ui/InfoDialog2.h"
#include "ui/InfoDialogPopups.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void deleteClosed()
{
    // A closed window goes away only when deferred deletions run, and the QPointer checks depend
    // on that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tick(PopupDialog* w, int times)
{
    // Each countDown is one second of the time-out.
    for (int i = 0; i < times; ++i)
        w->countDown();
    deleteClosed();
}

// The real windows, driven by the real alarm; hang-ups are counted.
struct PopupEnv : AccountingEnv {
    // Members start in declaration order, and each of windows, tel and alarm takes members
    // declared before it, so this order must hold.
    FakeSound sound;
    InfoDialogPopups windows{sound};
    c_CostTEL tel{store, clock, windows};
    int disconnects = 0;
    std::function<void()> duringHangUp;
    // The hang-up callback counts disconnects and runs duringHangUp, which lets a test act while
    // the hang-up is in progress.
    c_ConnTimeClose alarm{store, clock, tel, windows, [this] {
                              ++disconnects;
                              if (duringHangUp)
                                  duringHangUp();
                          }};

    // Raises the alarm dialog (30 seconds after 20:00:00) and returns it.
    InfoDialog2* raiseDialog()
    {
        alarm.set_DialogOptions(c_ConnTimeClose::DialogCanDisconnect);
        // Sets the end interval so the alarm falls due 30 seconds after the start, as the dialog
        // text checked later confirms.
        alarm.ChangeEndInterval(2, 30);
        setTime(20, 0);
        // ChkInitialize starts the count at 20:00:00, and the query at 20:00:30 finds it due and
        // opens the dialog.
        alarm.ChkInitialize(true, false);
        setTime(20, 0, 30);
        alarm.ChkQuery(0);
        const auto open = windows.openWindows();
        // nullptr when no window opened or the last one is not an InfoDialog2.
        return open.isEmpty() ? nullptr : qobject_cast<InfoDialog2*>(open.last());
    }
};

} // namespace

TEST(InfoDialog, ShowsCentredOnTopWithTheTitleAndABeep)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    windows.showNotice("プロバイダ料金\r\n固定時間に入ったよ。 & more", 20);
    ASSERT_EQ(windows.openWindows().size(), 1);
    auto* w = qobject_cast<InfoDialog*>(windows.openWindows()[0]);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->windowTitle(), "Tessa");
    // The CR LF pair comes out of text() as a single line break.
    EXPECT_EQ(w->text(), "プロバイダ料金\n固定時間に入ったよ。 & more");
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // One sound is played on showing.
    EXPECT_EQ(sound.played, QList<int>({64}));
    EXPECT_EQ(w->size(), QSize(227, 89));
    EXPECT_EQ(w->OKButton()->geometry(), QRect(69, 60, 89, 21));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Centred on the primary screen with integer halves: on an 800 × 600 screen, (800 − 227) / 2 =
    // 286 and (600 − 89) / 2 = 255.
    EXPECT_EQ(w->pos(), QPoint((screen.width() - 227) / 2, (screen.height() - 89) / 2));
    // The count-down starts at once.
    EXPECT_TRUE(w->counting());
}

TEST(InfoDialog, AnExplicitPlaceIsGivenInTwips)
{
    FakeSound sound;
    InfoDialog w(sound, nullptr);
    // The dialog lives on the stack, so deletion on close is turned off.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetDlgItems("x", "Tessa", 5, 1500, 3000);
    // The place is given in twips, 15 to a pixel: 1500 and 3000 become 100 and 200.
    EXPECT_EQ(w.pos(), QPoint(100, 200));
}

TEST(InfoDialog, EachWindowCountsItsOwnTimeOut)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    windows.showNotice("alarm", 5);
    windows.showNotice("night", 20);
    QPointer<PopupDialog> alarm = windows.openWindows()[0];
    QPointer<PopupDialog> night = windows.openWindows()[1];
    // With time-outs of 5 and 20, the first closes on its fifth tick whatever the other has
    // counted. The second closes on its twentieth, 7 plus 13.
    tick(alarm, 4);
    EXPECT_TRUE(alarm->isVisible());
    EXPECT_EQ(alarm->tickCount(), 4);
    EXPECT_EQ(night->tickCount(), 0);
    tick(night, 7);
    tick(alarm, 1);
    EXPECT_TRUE(alarm.isNull()) << "closed after its fifth tick";
    ASSERT_FALSE(night.isNull());
    EXPECT_EQ(night->tickCount(), 7);
    tick(night, 13);
    EXPECT_TRUE(night.isNull());
    EXPECT_TRUE(windows.openWindows().isEmpty());
}

TEST(InfoDialog, ItsOwnTimerClosesIt)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    windows.showNotice("soon", 1);
    QPointer<PopupDialog> w = windows.openWindows()[0];
    // With no manual ticks, the one-second time-out closes the window through its own timer within
    // the five-second wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 5000));
}

TEST(InfoDialog, OnlyItsButtonEnterOrTheTimeOutCloseIt)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    windows.showNotice("stay", 5);
    QPointer<PopupDialog> w = windows.openWindows()[0];
    // The title bar has no buttons to close, minimise or maximise.
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w->close()) << "the window manager's close is refused";
    // Escape is ignored, while Return closes the window like the button.
    QTest::keyClick(w, Qt::Key_Escape);
    deleteClosed();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w, Qt::Key_Return);
    deleteClosed();
    EXPECT_TRUE(w.isNull());
}

TEST(InfoDialog, TheOkButtonClosesIt)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    windows.showNotice("ok", 5);
    QPointer<InfoDialog> w = qobject_cast<InfoDialog*>(windows.openWindows()[0]);
    w->OKButton()->click();
    deleteClosed();
    EXPECT_TRUE(w.isNull());
}

TEST(InfoDialog2, ShowsTheAlarmTextWithTwoButtonsAtItsSize)
{
    PopupEnv env;
    InfoDialog2* w = env.raiseDialog();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(), "設定時間：30秒が経過しました！\n切断しますか？");
    // The alarm dialog's time-out is 12 seconds.
    EXPECT_EQ(w->TimeOutSec(), 12);
    EXPECT_EQ(w->size(), QSize(267, 121));
    EXPECT_EQ(w->OKButton()->text(), "切断する");
    EXPECT_EQ(w->cmdContinue()->text(), "時間延長");
    // Disconnect is the default button for the connection-time alarm.
    EXPECT_TRUE(w->OKButton()->isDefault());
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w->close());
    // One sound, as for a notice.
    EXPECT_EQ(env.sound.played, QList<int>({64}));
}

TEST(InfoDialog2, LeftAloneItDisconnectsOnlyWithoutAutomaticExtension)
{
    for (const bool repeat : {false, true}) {
        PopupEnv env;
        env.alarm.set_ReDialog(repeat);
        QPointer<PopupDialog> w = env.raiseDialog();
        ASSERT_FALSE(w.isNull());
        const DateTime dueBefore = env.alarm.ChkEnd();
        // Eleven ticks leave the window open; the twelfth closes it.
        tick(w, 11);
        EXPECT_EQ(env.disconnects, 0);
        tick(w, 1);
        EXPECT_TRUE(w.isNull());
        // A time-out hangs up only when set_ReDialog is false.
        EXPECT_EQ(env.disconnects, repeat ? 0 : 1) << "automatic extension " << repeat;
        EXPECT_EQ(env.alarm.ChkEnd(), dueBefore) << "a time-out never extends";
    }
}

TEST(InfoDialog2, EnterDisconnectsWhereverTheFocusIs)
{
    for (const bool focusOnExtend : {false, true}) {
        PopupEnv env;
        QPointer<InfoDialog2> w = env.raiseDialog();
        ASSERT_FALSE(w.isNull());
        if (focusOnExtend)
            w->cmdContinue()->setFocus();
        // Return answers disconnect even with focus on the extend button.
        QTest::keyClick(w, Qt::Key_Return);
        deleteClosed();
        EXPECT_EQ(env.disconnects, 1);
        EXPECT_TRUE(w.isNull());
    }
}

TEST(InfoDialog2, TheExtendButtonReArmsTheAlarmFromNow)
{
    PopupEnv env;
    QPointer<InfoDialog2> w = env.raiseDialog();
    ASSERT_FALSE(w.isNull());
    // The click comes four seconds after the alarm fell due. The alarm restarts from that moment,
    // and its end falls ten minutes later.
    env.setTime(20, 0, 34);
    QTest::mouseClick(w->cmdContinue(), Qt::LeftButton);
    deleteClosed();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(env.disconnects, 0);
    EXPECT_EQ(env.alarm.ChkStart(), AccountingEnv::at(20, 0, 34));
    EXPECT_EQ(env.alarm.ChkEnd(), AccountingEnv::at(20, 10, 34));
}

TEST(InfoDialog2, EscapeAndTheWindowManagerCannotCloseIt)
{
    PopupEnv env;
    QPointer<InfoDialog2> w = env.raiseDialog();
    ASSERT_FALSE(w.isNull());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->close());
    deleteClosed();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(env.disconnects, 0);
}

TEST(InfoDialog2, AnAnswerIsGivenOnceEvenWhenTheHangUpLetsTheCountDownRun)
{
    PopupEnv env;
    QPointer<InfoDialog2> w = env.raiseDialog();
    ASSERT_FALSE(w.isNull());
    tick(w, 11);
    env.duringHangUp = [&] {
        if (w)
            w->countDown(); // the twelfth second passes during the 3-second hang-up
    };
    // The click runs the hang-up, during which the twelfth tick arrives. The window has already
    // answered, so the time-out must not answer again, and the count stays at one.
    w->OKButton()->click();
    deleteClosed();
    EXPECT_EQ(env.disconnects, 1);
    EXPECT_TRUE(w.isNull());
}

TEST(InfoDialog2, ADialogThatOutlivesItsAlarmOnlyCloses)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    QPointer<InfoDialog2> w;
    int disconnects = 0;
    {
        // The alarm and its services live only in this block, so the dialog outlives them.
        AccountingEnv env;
        c_CostTEL tel(env.store, env.clock, windows);
        c_ConnTimeClose alarm(env.store, env.clock, tel, windows, [&] { ++disconnects; });
        alarm.set_DialogOptions(c_ConnTimeClose::DialogCanDisconnect);
        env.setTime(20, 0);
        // The interval is set so that the 20:00:01 query finds the alarm due.
        alarm.ChangeEndInterval(2, 1);
        env.setTime(20, 0, 1);
        alarm.ChkQuery(0);
        w = qobject_cast<InfoDialog2*>(windows.openWindows().value(0));
    }
    ASSERT_FALSE(w.isNull());
    // With its alarm gone, the button only closes the window; the hang-up callback is not called.
    w->OKButton()->click();
    deleteClosed();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(disconnects, 0);
}

TEST(InfoDialogPopups, SeveralNoticesAreSeveralWindowsClosedWithTheService)
{
    FakeSound sound;
    QPointer<PopupDialog> first;
    {
        // Destroying the popup service closes every window it opened, as the first window's
        // QPointer turning null shows.
        InfoDialogPopups windows(sound);
        windows.showNotice("深夜時間に入ったよ。", 20);
        windows.showNotice("設定時間：30分が経過しました！", 5);
        windows.showAlarmDialog("設定時間：30分が経過しました！\r\n切断しますか？", 12, {});
        ASSERT_EQ(windows.openWindows().size(), 3);
        first = windows.openWindows()[0];
        // Each of the three windows played one sound.
        EXPECT_EQ(sound.played.size(), 3);
    }
    EXPECT_TRUE(first.isNull());
}

namespace {

// What the volume alarm's question was answered, in order.
struct RecordedAnswers final : AlarmDialogActions {
    // Each answer is recorded as a word, in the order given.
    QStringList answers;
    void disconnectPressed() override { answers << "disconnect"; }
    void extendPressed() override { answers << "keep"; }
    void timedOut() override { answers << "timeout"; }
};

// CR LF separates the question's two lines.
const char* const kLineQuestion = "通信量が上限の100%に達しました！\r\n切断しますか？";

// Every line of every label of the window has room on one line of its own.
QStringList wrappedLines(const QWidget& w)
{
    QStringList wrapped;
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        for (const QString& line : label->text().split(u'\n')) {
            // A line counts as wrapped when its advance in the label's font is wider than the
            // label. Only lines separated by \n are measured.
            if (label->fontMetrics().horizontalAdvance(line) > label->width())
                wrapped << line;
        }
    }
    return wrapped;
}

// The window's label whose text starts so; nullptr if it has none.
QLabel* labelStarting(const QWidget& w, const QString& start)
{
    // Returns the first match in findChildren order.
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (label->text().startsWith(start))
            return label;
    }
    return nullptr;
}

QLabel* note(const QWidget& w)
{
    // The count-down line is the label starting with あと.
    return labelStarting(w, QStringLiteral("あと"));
}

// The volume alarm's question, open, its answers recorded.
struct QuestionEnv {
    FakeSound sound;
    InfoDialogPopups windows{sound};
    // Shared with the popup service, so the test can read the answers after the window is gone.
    std::shared_ptr<RecordedAnswers> actions = std::make_shared<RecordedAnswers>();

    QPointer<InfoDialog2> ask()
    {
        windows.showLineQuestion(kLineQuestion, 12, actions);
        // value(0) gives nullptr when no window opened.
        return qobject_cast<InfoDialog2*>(windows.openWindows().value(0));
    }
};

} // namespace

TEST(LineQuestion, KeepsTheLineByDefaultAndCountsTheSecondsDown)
{
    QuestionEnv env;
    QPointer<InfoDialog2> w = env.ask();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->text(), "通信量が上限の100%に達しました！\n切断しますか？");
    EXPECT_EQ(w->OKButton()->text(), "切断する");
    EXPECT_EQ(w->cmdContinue()->text(), "切断しない");
    // For the volume question the default button keeps the line, the reverse of the
    // connection-time alarm.
    EXPECT_TRUE(w->cmdContinue()->isDefault());
    EXPECT_FALSE(w->OKButton()->isDefault());
    EXPECT_EQ(wrappedLines(*w), QStringList());
    ASSERT_NE(note(*w), nullptr);
    // The note counts down from the 12-second time-out: 12, then 11 after one tick, then 1 after
    // eleven.
    EXPECT_EQ(note(*w)->text(), "あと 12 秒で切断します");
    EXPECT_LE(note(*w)->geometry().bottom(), w->OKButton()->y()) << "above the buttons";
    // The note sits below the question text and above the buttons.
    EXPECT_GE(note(*w)->y(), labelStarting(*w, w->text())->geometry().bottom()) << "below";
    tick(w, 1);
    EXPECT_EQ(note(*w)->text(), "あと 11 秒で切断します");
    tick(w, 10);
    EXPECT_EQ(note(*w)->text(), "あと 1 秒で切断します");
    EXPECT_TRUE(env.actions->answers.isEmpty());
    // The twelfth tick closes the window and reports timedOut once, with no answer before it.
    tick(w, 1);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(env.actions->answers, QStringList({"timeout"}));
}

TEST(LineQuestion, EnterKeepsTheLineWhereverTheFocusIs)
{
    for (const bool focusOnDisconnect : {false, true}) {
        QuestionEnv env;
        QPointer<InfoDialog2> w = env.ask();
        ASSERT_FALSE(w.isNull());
        if (focusOnDisconnect)
            w->OKButton()->setFocus();
        // Return gives extendPressed, recorded as keep, even with focus on the disconnect button.
        QTest::keyClick(w, Qt::Key_Return);
        deleteClosed();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(env.actions->answers, QStringList({"keep"})) << focusOnDisconnect;
    }
}

// The volume alarm's notices and question hold each line on one line: no
// "た！" alone beneath the rest; the connection-time alarm's dialog keeps its
// size and has no count-down line.
TEST(LineQuestion, NoLineOfTheVolumeAlarmWraps)
{
    FakeSound sound;
    InfoDialogPopups windows(sound);
    windows.showNotice("通信量が上限の100%に達しました！", 5);
    windows.showNotice("通信量が上限の100%に達しました！\r\n強制切断されました。", 5);
    windows.showLineQuestion(kLineQuestion, 12, {});
    windows.showAlarmDialog("設定時間：30分が経過しました！\r\n切断しますか？", 12, {});
    const QList<PopupDialog*> open = windows.openWindows();
    // Two notices, the volume question and the connection-time dialog; none may show a wrapped
    // line.
    ASSERT_EQ(open.size(), 4);
    for (const PopupDialog* w : open)
        EXPECT_EQ(wrappedLines(*w), QStringList()) << w->text().toStdString();
    const QPushButton* ok = qobject_cast<InfoDialog*>(open[0])->OKButton();
    // The notice's OK button has left and right margins that match within a pixel.
    EXPECT_NEAR(ok->x(), open[0]->width() - ok->x() - ok->width(), 1) << "centred as before";
    // The connection-time dialog has no count-down note.
    EXPECT_EQ(note(*open[3]), nullptr);
}
