/*
 * Tests that NoticePopups sends its notices through the desktop notification server and opens its
 * own window only for the alarm question, for a kind whose box is not chosen, or once the server
 * fails. DesktopNotices reads `chosen` at each notice, so flipping it between calls changes the
 * route.
 */
#include "accounting/NoticePopups.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeNotifications.h"
#include "support/FakeInfoPopups.h"

#include <gtest/gtest.h>

namespace {

class NoticePopupsTest : public ::testing::Test {
protected:
    FakeClock clock;
    FakeInfoPopups windows{clock};
    FakeNotifications server;
    bool chosen = true;
    DesktopNotices notices{server, chosen};
    bool limitReached = false;
    // The callback is read at each notice: with `limitReached` set before the second one, that
    // notice goes out Critical.
    NoticePopups volume{windows, notices, NoticeKind::Volume, [this] { return limitReached; }};
};

TEST_F(NoticePopupsTest, NoticesGoAsNotificationsTheQuestionAsItsWindow)
{
    volume.showNotice("通信量が上限の80%に達しました！", 10);
    limitReached = true;
    server.answer();
    volume.showNotice("通信量が上限の100%に達しました！", 10);
    server.answer();
    volume.showAlarmDialog("通信量が上限の100%に達しました！\r\n切断しますか？", 15, {});

    ASSERT_EQ(server.sentList.size(), 2);
    EXPECT_EQ(server.sentList[0].notification.urgency, NotificationUrgency::Normal);
    EXPECT_EQ(server.sentList[1].notification.urgency, NotificationUrgency::Critical);
    // The second notification takes the place of the first by the id the server gave it.
    EXPECT_EQ(server.sentList[1].notification.replaces, server.sentList[0].id);
    ASSERT_EQ(windows.shown.size(), 1);
    EXPECT_TRUE(windows.shown[0].alarmDialog);
}

TEST_F(NoticePopupsTest, TheWindowOpensWhenBoxesAreChosenOrTheServerFails)
{
    NoticePopups band{windows, notices, NoticeKind::Band};
    chosen = false;
    // With the box not chosen, this notice opens a window at once.
    band.showNotice("深夜時間に入ったよ。", 5);
    chosen = true;
    band.showNotice("深夜時間終了五分前！", 5);
    EXPECT_EQ(windows.texts(), QStringList{"深夜時間に入ったよ。"});
    // Once the server fails, the notice it held opens as a plain window, not the alarm dialog,
    // with its own 5-second timeout.
    server.fail();
    EXPECT_EQ(windows.texts(), (QStringList{"深夜時間に入ったよ。", "深夜時間終了五分前！"}));
    EXPECT_EQ(windows.shown[1].timeOutSec, 5);
    EXPECT_FALSE(windows.shown[1].alarmDialog);
    EXPECT_EQ(server.sentList[0].notification.urgency, NotificationUrgency::Normal);
}

} // namespace
