/*
 * Drives DesktopNotices against a FakeNotifications server whose answers and failures each test
 * releases by hand, and records the message boxes it falls back to. Each notice kind has its own
 * summary, urgency and buttons. A new notice replaces the last of its kind once that one's id is
 * known, and notices told while one is still unanswered collapse into the latest. A refused
 * notice, or a setting that prefers boxes, is shown as a box. Button presses become actions only
 * for notifications that carry buttons. The last test sends ApiReport through a HeldMessageBox and
 * these notices.
 */
#include "core/DesktopNotices.h"
#include "core/HeldMessageBox.h"
#include "core/MessageRoutines.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakeNotifications.h"

#include <gtest/gtest.h>

namespace {

using Box = MessageBoxService;

// server and chosen are declared before notices, so both exist when notices is built from them.
class DesktopNoticesTest : public ::testing::Test {
protected:
    // Tells the notice; the boxes it falls back to are counted in `boxes`.
    void tell(NoticeKind kind, const QString& text, bool critical = false)
    {
        // The fallback records the notice's own text, so boxes lists, in order, which notices
        // ended up as boxes.
        notices.tell(kind, text, critical, [this, text] { boxes.append(text); });
    }
    // Valid only after at least one send; sentList keeps the sends in order.
    const DesktopNotification& last() const { return server.sentList.last().notification; }

    FakeNotifications server;
    // notices still sees changes to this flag after construction: the first test turns it off
    // later and gets a box.
    bool chosen = true;
    DesktopNotices notices{server, chosen};
    QStringList boxes;
    QList<NoticeAction> pressed;
};

TEST_F(DesktopNoticesTest, BoxesChosenShowTheBoxAtOnceAndSendNothing)
{
    // With boxes chosen, the fallback runs at once, with no server round trip.
    chosen = false;
    tell(NoticeKind::Alarm, "設定時間：1時間が経過しました！");
    EXPECT_EQ(boxes, QStringList{"設定時間：1時間が経過しました！"});
    EXPECT_TRUE(server.sentList.isEmpty());
}

TEST_F(DesktopNoticesTest, EachKindHasItsSummaryUrgencyAndButtons)
{
    const struct {
        NoticeKind kind;
        bool critical;
        const char* summary;
        NotificationUrgency urgency;
        bool buttons;
    } cases[] = {
        {NoticeKind::Alarm, false, "接続時間アラーム", NotificationUrgency::Normal, true},
        {NoticeKind::Volume, false, "通信量アラーム", NotificationUrgency::Normal, true},
        {NoticeKind::Volume, true, "通信量アラーム", NotificationUrgency::Critical, true},
        {NoticeKind::Band, false, "料金時間帯", NotificationUrgency::Normal, false},
        {NoticeKind::Closing, false, "締め日", NotificationUrgency::Normal, false},
        {NoticeKind::SaveFailed, true, "保存できませんでした", NotificationUrgency::Critical,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        // The "\r\n" in the body must reach the server as "\n".
        tell(c.kind, "first line\r\nsecond line", c.critical);
        // Answered at once, so the next pass sends straight away instead of waiting for this id.
        server.answerAll();
        EXPECT_EQ(last().summary, QString::fromUtf8(c.summary));
        EXPECT_EQ(last().body, "first line\nsecond line");
        EXPECT_EQ(last().urgency, c.urgency);
        using Actions = QList<QPair<QString, QString>>;
        const Actions buttons{{"disconnect", "切断"}, {"history", "履歴表示"}};
        // Only Alarm and Volume carry the disconnect and history buttons.
        EXPECT_EQ(last().actions, c.buttons ? buttons : Actions{});
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DesktopNoticesTest, ANoticeReplacesTheLastOfItsKindOnly)
{
    tell(NoticeKind::Volume, "80%");
    server.answer();
    tell(NoticeKind::Alarm, "alarm");
    server.answer();
    tell(NoticeKind::Volume, "100%", true);
    server.answer();
    ASSERT_EQ(server.sentList.size(), 3);
    // The first notice of each kind replaces nothing (0), and a different kind gets its own id.
    EXPECT_EQ(server.sentList[0].notification.replaces, 0u);
    EXPECT_EQ(server.sentList[1].notification.replaces, 0u);
    EXPECT_NE(server.sentList[1].id, server.sentList[0].id);
    // The second Volume notice replaces the first one's id, passing over the Alarm sent in
    // between.
    EXPECT_EQ(server.sentList[2].notification.replaces, server.sentList[0].id);
}

TEST_F(DesktopNoticesTest, NoticesToldWhileTheLastIsOnItsWayReplaceItNotStandBesideIt)
{
    tell(NoticeKind::Band, "one");
    tell(NoticeKind::Band, "two");
    tell(NoticeKind::Band, "three");
    // "two" and "three" wait for the first id. Only the latest is kept, so "two" is never sent.
    ASSERT_EQ(server.sentList.size(), 1); // the others wait for its id
    server.answer();
    ASSERT_EQ(server.sentList.size(), 2);
    EXPECT_EQ(server.sentList[1].notification.body, "three");
    EXPECT_EQ(server.sentList[1].notification.replaces, server.sentList[0].id);
    server.answer();
    EXPECT_FALSE(server.unanswered());
    EXPECT_TRUE(boxes.isEmpty());

    // When the server does not take the one that replaced others unseen,
    // every one of them is shown as its box.
    tell(NoticeKind::Band, "four");
    // "four" goes out; "five" and "six" wait, and after the answer "six" alone is sent, replacing
    // "four" and standing for "five".
    tell(NoticeKind::Band, "five");
    tell(NoticeKind::Band, "six");
    server.answer();
    // The failure of that one send brings back both notices it stood for as boxes, in the order
    // they were told.
    server.fail();
    EXPECT_EQ(boxes, (QStringList{"five", "six"}));
}

TEST_F(DesktopNoticesTest, ANoticeTheServerDoesNotTakeIsShownAsItsBox)
{
    tell(NoticeKind::Alarm, "first");
    server.answer();
    tell(NoticeKind::Alarm, "second");
    // The fallback waits for the server's refusal; nothing is shown at sending time.
    EXPECT_TRUE(boxes.isEmpty()); // not before the server's answer
    server.fail();
    EXPECT_EQ(boxes, QStringList{"second"});
    // The one on the desktop is unknown now: the next is a new one.
    tell(NoticeKind::Alarm, "third");
    // After a refusal the id on screen is forgotten, so the next Alarm replaces 0.
    EXPECT_EQ(last().replaces, 0u);
    server.answer();
    EXPECT_EQ(boxes, QStringList{"second"});
}

TEST_F(DesktopNoticesTest, TheButtonsOfTheAlarmsNotificationsAskForTheirActions)
{
    // A press reaches this callback only for a known key on a known Alarm or Volume notification.
    notices.setActions([this](NoticeAction a) { pressed.append(a); });
    tell(NoticeKind::Alarm, "alarm");
    tell(NoticeKind::Volume, "volume");
    tell(NoticeKind::Closing, "closing");
    server.answerAll();
    const NotificationId alarm = server.sentList[0].id;
    const NotificationId volume = server.sentList[1].id;
    const NotificationId closing = server.sentList[2].id;
    server.invoke(alarm, "disconnect");
    server.invoke(volume, "history");
    server.invoke(volume, "disconnect");
    // Nothing for another notification, an unknown key or id, or no id.
    server.invoke(closing, "disconnect");
    server.invoke(alarm, "default");
    server.invoke(closing + 100, "disconnect");
    server.invoke(0, "disconnect");
    EXPECT_EQ(pressed, (QList<NoticeAction>{NoticeAction::Disconnect, NoticeAction::History,
                                            NoticeAction::Disconnect}));
}

TEST_F(DesktopNoticesTest, AnAnswerAfterTheNoticesEndedIsDropped)
{
    {
        // Destroyed while its send is still unanswered; the later failure must not run the
        // fallback of an object that no longer exists.
        DesktopNotices gone(server, chosen);
        gone.tell(NoticeKind::Alarm, "alarm", false, [this] { boxes.append("late"); });
    }
    server.fail();
    EXPECT_TRUE(boxes.isEmpty());
}

// The routine of the objects that report by themselves.
TEST_F(DesktopNoticesTest, ReportsSendNoticesAndAskQuestionsInBoxes)
{
    FakeMessageBox platform;
    HeldMessageBox held(platform);
    platform.setNextAnswer(Box::No);
    // A YesNo question is asked in a box and returns the platform's answer. Information and Stop
    // reports are sent as notices and return Ok at once.
    EXPECT_EQ(vx3defmd::ApiReport(held, notices, "reset?", Box::YesNo | Box::Question), Box::No);
    EXPECT_EQ(
        vx3defmd::ApiReport(held, notices, "電話料金を初期化しませんでした。", Box::Information),
        Box::Ok);
    EXPECT_EQ(vx3defmd::ApiReport(held, notices, "月間履歴を保存できませんでした。", Box::Stop),
              Box::Ok);
    ASSERT_EQ(platform.shown.size(), 1);
    EXPECT_EQ(platform.shown[0].text, "reset?");
    ASSERT_EQ(server.sentList.size(), 2);
    EXPECT_EQ(server.sentList[0].notification.summary, "締め日");
    EXPECT_EQ(server.sentList[0].notification.urgency, NotificationUrgency::Normal);
    EXPECT_EQ(server.sentList[1].notification.summary, "保存できませんでした");
    EXPECT_EQ(server.sentList[1].notification.urgency, NotificationUrgency::Critical);

    // The server is gone: the failure is shown as the box it was.
    server.answer();
    // The first send (Information) is taken and the second (Stop) is refused, which brings it back
    // as a box with the Stop style and the "Tessa" title.
    server.fail();
    ASSERT_EQ(platform.shown.size(), 2);
    EXPECT_EQ(platform.shown[1].text, "月間履歴を保存できませんでした。");
    EXPECT_EQ(platform.shown[1].style, Box::Stop);
    EXPECT_EQ(platform.shown[1].title, "Tessa");

    chosen = false;
    // With boxes chosen, a Stop report goes straight to a box and nothing more is sent.
    EXPECT_EQ(vx3defmd::ApiReport(held, notices, "Err:5", Box::Stop), Box::Ok);
    EXPECT_EQ(platform.shown.size(), 3);
    EXPECT_EQ(server.sentList.size(), 2);
}

} // namespace
