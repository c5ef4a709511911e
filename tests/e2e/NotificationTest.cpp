/*
 * Runs the real program on a virtual X display, with a clock faked to run twice as fast, against a
 * python3-dbusmock notification daemon on the session bus, and checks what the mock recorded.
 * NotificationDaemon starts the mock, reads back its recorded Notify calls over D-Bus, and emits
 * ActionInvoked as if the user had pressed a button. The Notifications fixture writes the settings
 * and the line script in SetUp, and each test starts the daemon before it starts the program. The
 * parameterised fallback stops or freezes the daemon after the first notice and expects the second
 * notice to appear as a window, which it answers through xdotool.
 */
#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// These are the well-known name, the object path and dbusmock's control interface; notifyCalls and
// invoke address all three.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

// python3-dbusmock's notification daemon on the test's own bus.
class NotificationDaemon {
public:
    // The arguments of one Notify call, in the order of the method.
    struct Call {
        QString appName;
        uint replaces = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        // The value stays -1 when a Notify call's hints carried no urgency entry.
        int urgency = -1;
        int expire = 0;
    };

    NotificationDaemon() : m_bus(QDBusConnection::sessionBus()) {}
    ~NotificationDaemon()
    {
        // A paused daemon is sent SIGCONT before it is killed.
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Sets why and returns false when TESSA_PRIVATE_BUS is not "1" or when python3 cannot import
    // dbusmock; the macro below turns that into a failure under CI and a skip elsewhere.
    static bool available(QString& why)
    {
        if (qgetenv("TESSA_PRIVATE_BUS") != "1") {
            why = QStringLiteral("dbus-run-session is missing: no private bus to run on");
            return false;
        }
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0) {
            why = QStringLiteral("python3-dbusmock is not installed");
            return false;
        }
        return true;
    }

    bool start(const QString& capabilities)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The capabilities string becomes one space-separated JSON value in the template
        // parameters.
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {"-m", "dbusmock", "--template", "notification_daemon", "--parameters",
                         QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities)});
        // Succeeds only once the process has started within 10 s and its name is on the bus within
        // 15 s, so the program cannot find the service missing at start.
        return m_process.waitForStarted(10000) && waitUntil([this] { return registered(); }, 15000);
    }
    void stop()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
        // Waits up to 5 s for the name to leave the bus; a timeout is ignored.
        waitUntil([this] { return !registered(); }, 5000);
    }
    // The daemon no longer answers, but keeps its name.
    void pause() { ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP); }

    QList<Call> notifyCalls() const
    {
        // The mock records each call as a structure of a timestamp and the argument list. A reply
        // that is not a normal reply yields an empty list.
        QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kMock,
                                                          QStringLiteral("GetMethodCalls"));
        get << QStringLiteral("Notify");
        const QDBusMessage reply = m_bus.call(get, QDBus::Block, 5000);
        QList<Call> calls;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        const QDBusArgument arg = reply.arguments().constFirst().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            qulonglong when = 0;
            QVariantList a;
            arg.beginStructure();
            arg >> when >> a;
            arg.endStructure();
            // Notify has eight arguments; any other entry is skipped rather than misread.
            if (a.size() != 8)
                continue;
            // Argument 6 is the hints dictionary, and only its urgency entry is kept.
            const auto hints = qdbus_cast<QVariantMap>(a[6].value<QDBusArgument>());
            calls.append({a[0].toString(), a[1].toUInt(), a[2].toString(), a[3].toString(),
                          a[4].toString(), a[5].toStringList(),
                          hints.contains("urgency") ? hints.value("urgency").toInt() : -1,
                          a[7].toInt()});
        }
        arg.endArray();
        return calls;
    }
    // Waits until Notify was called at least `count` times; the calls.
    QList<Call> waitForNotify(qsizetype count, int timeoutMs = 30000) const
    {
        QList<Call> calls;
        // Polls every 200 ms. On timeout it returns the last list it read, so callers check the
        // size themselves.
        waitUntil(
            [&] {
                calls = notifyCalls();
                return calls.size() >= count;
            },
            timeoutMs, 200);
        return calls;
    }
    // A button of the notification pressed by the user.
    bool invoke(uint id, const QString& key) const
    {
        // The mock emits ActionInvoked with signature "us" (notification id, action key) from the
        // daemon's path, as a real daemon would.
        QDBusMessage message =
            QDBusMessage::createMethodCall(kService, kPath, kMock, QStringLiteral("EmitSignal"));
        message << kService << QStringLiteral("ActionInvoked") << QStringLiteral("us")
                << QVariantList{QVariant::fromValue(id), key};
        return m_bus.call(message, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

private:
    // value() waits for the bus reply; an error reply reads as false.
    bool registered() const { return m_bus.interface()->isServiceRegistered(kService).value(); }

    QDBusConnection m_bus;
    QProcess m_process;
};

// The if-initialiser keeps why_ inside the macro, and the empty first branch lets the else chain
// act only when the daemon is unavailable. The macro ends without a semicolon so the use site
// supplies one.
#define REQUIRE_NOTIFICATION_DAEMON()                                                              \
    if (QString why_; NotificationDaemon::available(why_)) {                                       \
    } else if (RequiredTools::underCi())                                                           \
        FAIL() << why_.toStdString();                                                              \
    else                                                                                           \
        GTEST_SKIP() << why_.toStdString()

// A volume plan of 10 MB whose alarm only tells (80 % and 100 %), with desktop
// notifications chosen. On the scripted line, under a clock twice as fast,
// the month's bytes reach 9 MB after twenty seconds and 12 MB after forty;
// the script would end the connection only after 300 seconds.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_NOTIFICATION_DAEMON();
        REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
        ASSERT_FALSE(display.name().isEmpty());
        // With AllowMB=10, 4000000+5000000 bytes at 20 s is 9 MB, which crosses 80 % but not 100
        // %. Then 6000000+6000000 bytes at 40 s is 12 MB, which crosses 100 %.
        E2eFiles::write(home.filePath("tsDef.ini"),
                        "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\nNotify=True\r\n"
                        "[CVPLAN]\r\nAllowMB=10\r\nDOpt=0\r\n");
        E2eFiles::write(home.filePath("line.txt"), "entry A\n"
                                                   "at 1 8192 A rx=0 tx=0\n"
                                                   "at 20 8192 A rx=4000000 tx=5000000\n"
                                                   "at 40 8192 A rx=6000000 tx=6000000\n"
                                                   "at 300 gone A\n");
    }
    // Starts the program; true once it is ready.
    bool startTessa()
    {
        // The faked clock starts at 12:00, which is what the "12:0" check of the log's end time
        // relies on.
        tessa = std::make_unique<TessaProcess>(
            home.path(), QStringList{"--dialup=sim:" + home.filePath("line.txt")},
            QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(),
                        "LD_PRELOAD=" + RequiredTools::kFakeTime,
                        "FAKETIME=@2026-12-12 12:00:00 x2", "FAKETIME_NO_CACHE=1"});
        return tessa->waitUntilReady();
    }
    static void end(TessaProcess& tessa)
    {
        tessa.signal(SIGTERM);
        ASSERT_TRUE(tessa.waitForExit());
        EXPECT_EQ(tessa.exitCode(), 0);
    }

    VirtualDisplay display;
    QTemporaryDir home;
    NotificationDaemon daemon;
    // Declared last, so it is destroyed first, before the daemon, the home directory and the
    // display it uses.
    std::unique_ptr<TessaProcess> tessa; // ends before the daemon
};

TEST_F(Notifications, TheVolumeAlarmReplacesItsNotificationAndItsButtonDisconnects)
{
    ASSERT_TRUE(daemon.start("body body-markup actions"));
    ASSERT_TRUE(startTessa());

    QList<NotificationDaemon::Call> calls = daemon.waitForNotify(1);
    ASSERT_GE(calls.size(), 1) << "no notification of the 80 % threshold";
    const NotificationDaemon::Call first = calls[0];
    EXPECT_EQ(first.appName, "Tessa");
    // A replaces value of 0 means a new notification rather than an update of an earlier one.
    EXPECT_EQ(first.replaces, 0u);
    EXPECT_EQ(first.icon, "tessa");
    EXPECT_EQ(first.summary, "通信量アラーム");
    EXPECT_EQ(first.body, "通信量が上限の80%に達しました！");
    EXPECT_EQ(first.actions, (QStringList{"disconnect", "切断", "history", "履歴表示"}));
    EXPECT_EQ(first.urgency, 1);
    // -1 leaves the display time to the daemon, as the notification spec defines.
    EXPECT_EQ(first.expire, -1);

    calls = daemon.waitForNotify(2);
    ASSERT_EQ(calls.size(), 2) << "no notification of the 100 % threshold";
    // The mock gave the first the id 1; the second takes its place.
    EXPECT_EQ(calls[1].replaces, 1u);
    EXPECT_EQ(calls[1].body, "通信量が上限の100%に達しました！");
    EXPECT_EQ(calls[1].urgency, 2);
    // An empty log means no connection end has been logged yet.
    EXPECT_TRUE(E2eFiles::read(home.filePath("MyLog.log")).isEmpty()) << "the line is still up";

    // Id 1 is the mock's id for the first notification. The second notification replaced it, so
    // this presses the disconnect button of the notice still shown.
    ASSERT_TRUE(daemon.invoke(1, "disconnect"));
    ASSERT_TRUE(E2eFiles::waitForContent(home.filePath("MyLog.log"), 20000))
        << "切断 did not end the connection";
    // Ended by the button long before the script would have ended it.
    const QByteArray log = E2eFiles::read(home.filePath("MyLog.log"));
    // "12:0" only matches end times up to 12:09:59 on the faked clock.
    EXPECT_TRUE(log.contains("終了[ 2026/12/12 12:0")) << log.constData();
    // Nothing was shown as a box.
    EXPECT_TRUE(XdoTool(display.name()).visible({"--name", "^Tessa$"}).isEmpty());
    end(*tessa);
    // Notify=True must survive the save at the end.
    EXPECT_EQ(E2eFiles::saved(home.filePath("tsDef.ini"), "FOPT", "Notify"), "True");
}

// The daemon is gone, or hangs, before the second notice: its box is shown.
class NotificationFallback : public Notifications,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(NotificationFallback, ANoticeTheDaemonDoesNotTakeIsShownAsTheBox)
{
    // With only "body" as a capability the daemon offers no actions, which the check below relies
    // on.
    ASSERT_TRUE(daemon.start("body"));
    ASSERT_TRUE(startTessa());
    const QList<NotificationDaemon::Call> calls = daemon.waitForNotify(1);
    ASSERT_EQ(calls.size(), 1) << "no notification of the 80 % threshold";
    EXPECT_TRUE(calls[0].actions.isEmpty()) << "the daemon offers no actions";
    const XdoTool xdo(display.name());
    EXPECT_TRUE(xdo.visible({"--name", "^Tessa$"}).isEmpty());

    // "Gone" kills the daemon so its name leaves the bus. "Hung" stops it with SIGSTOP, so the
    // name stays but no call is answered. In both cases the 100 % notice must reach the box within
    // 40 s.
    if (std::string_view(GetParam()) == "Gone")
        daemon.stop();
    else
        daemon.pause();
    const QString box = xdo.waitForWindow({"--name", "^Tessa$"}, 40000);
    ASSERT_FALSE(box.isEmpty()) << "the 100 % notice was lost";
    // Pressing Return closes the box, so the following SIGTERM ends the program normally with code
    // 0.
    ASSERT_TRUE(xdo.answer("Tessa", "Return", 0));
    end(*tessa);
}

// The name generator uses each parameter as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Daemon, NotificationFallback, ::testing::Values("Gone", "Hung"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
