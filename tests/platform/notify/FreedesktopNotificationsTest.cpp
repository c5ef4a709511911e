/*
 * Tests FreedesktopNotifications. With the session bus pointed at a socket that cannot exist, each
 * send is answered later with id 0, and an answer whose context object is gone is dropped.
 * markupEscaped turns <, > and & into entities and leaves other text as it is.
 */
#include "platform/notify/FreedesktopNotifications.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// No bus to reach: every notification is answered as not shown, never from
// inside the call, and not at all once its context is gone.
TEST(FreedesktopNotifications, WithoutABusEveryNoticeIsAnsweredNotShownLater)
{
    // The path cannot exist, so reaching the bus fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tessa-test-bus");
    FreedesktopNotifications server(500);
    std::vector<int> answers;
    QObject context;
    DesktopNotification notice;
    notice.summary = "summary";
    server.send(notice, &context, [&](NotificationId id) { answers.push_back(int(id)); });
    // Not answered from within send.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 5000));
    EXPECT_EQ(answers, std::vector<int>{0});

    {
        QObject gone;
        server.send(notice, &gone, [&](NotificationId) { answers.push_back(-1); });
    }
    server.send(notice, &context, [&](NotificationId id) { answers.push_back(int(id)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() >= 2; }, 5000));
    // The answer for the destroyed context never came; only the later send's 0 was added.
    EXPECT_EQ(answers, (std::vector<int>{0, 0}));
}

TEST(FreedesktopNotifications, ABodyForAServerThatReadsMarkupShowsItsText)
{
    EXPECT_EQ(FreedesktopNotifications::markupEscaped("Err:13 <a & b> C:\\x"),
              "Err:13 &lt;a &amp; b&gt; C:\\x");
    EXPECT_EQ(FreedesktopNotifications::markupEscaped("通信量"), "通信量");
}

} // namespace
