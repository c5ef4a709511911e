/*
 * Checks that the actions on the controller's notifications reach the menu's handlers, and do
 * nothing on a notice without buttons or after the controller ends. It also checks that the volume
 * notice turns critical at the allowance. Each test shows a notice, lets the fake server answer to
 * learn its id, then invokes actions on that id.
 */
#include "monitor/ControllerFixture.h"

namespace {

// The buttons of the alarms' notifications, wired through the controller.
class NoticeActions : public ControllerFixture {
protected:
    // The extra bytes land inside the [CVOL] section, after Record=False and before [FOPT], so
    // callers pass volume keys.
    void startWithNotifications(const QByteArray& volume = {})
    {
        start({"A"}, "[CVOL]\r\nRecord=False\r\n" + volume + "[FOPT]\r\nNotify=True\r\n");
    }
    // The id the server gave the last notification.
    NotificationId shown()
    {
        // Ids exist only once the server has answered, so every pending notification is answered
        // before the last one is read.
        fake.notifications.answerAll();
        return fake.notifications.sentList.last().id;
    }
};

TEST_F(NoticeActions, TheButtonsDoWhatTheMenuItemsDo)
{
    startWithNotifications();
    connect(1, "A");
    tick();
    md->AlarmPopups.showNotice("設定時間：1時間が経過しました！", 10);
    const NotificationId alarm = shown();
    fake.notifications.invoke(alarm, "history");
    EXPECT_EQ(historyShown, 1);
    EXPECT_TRUE(fake.dialUp.hangUps.empty());
    // Only the disconnect action hangs up, and it ends handle 1, the connection opened above.
    fake.notifications.invoke(alarm, "disconnect");
    EXPECT_EQ(fake.dialUp.hangUps, std::vector<DialUpHandle>{1});

    // The band's notification has no buttons; one pressed anyway does nothing.
    md->BandPopups.showNotice("深夜時間に入ったよ。", 5);
    fake.notifications.invoke(shown(), "history");
    EXPECT_EQ(historyShown, 1);
}

TEST_F(NoticeActions, AButtonPressedAfterTheControllerEndedDoesNothing)
{
    startWithNotifications();
    md->VolumePopups.showNotice("通信量が上限の80%に達しました！", 10);
    const NotificationId volume = shown();
    afx.reset();
    fake.notifications.invoke(volume, "history");
    fake.notifications.invoke(volume, "disconnect");
    EXPECT_EQ(historyShown, 0);
}

TEST_F(NoticeActions, TheVolumeNoticeIsCriticalOnceTheAllowanceIsUsedUp)
{
    // Received plus 1 000 000 sent is set against 10 000 000 bytes: 8 999 999 gives 9 999 999,
    // still normal, and 9 000 000 reaches the allowance exactly.
    const struct {
        const char* received; // of the month, with 1 000 000 sent, against 10 MB
        NotificationUrgency urgency;
    } cases[] = {
        {"8999999", NotificationUrgency::Normal},
        {"9000000", NotificationUrgency::Critical},
        {"12000000", NotificationUrgency::Critical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        // Each case builds a fresh controller and clears the sent list, so last() is this case's
        // notice.
        afx.reset();
        md.reset();
        fake.notifications.sentList.clear();
        startWithNotifications(QByteArray("RecvMonth=") + c.received +
                               "\r\nSentMonth=1000000\r\n[CVPLAN]\r\nAllowMB=10\r\n");
        md->VolumePopups.showNotice("通信量が上限の80%に達しました！", 10);
        fake.notifications.answerAll();
        ASSERT_FALSE(fake.notifications.sentList.isEmpty());
        EXPECT_EQ(fake.notifications.sentList.last().notification.urgency, c.urgency);
    }
}

} // namespace
