// The real program stopped (SIGSTOP) across a whole connection and continued:
// the line's events queued meanwhile still count the connection, once.
#include "platform/dialup/pppd/StandIn.h"
#include "support/E2eFiles.h"
#include "support/MockNetworkManager.h"
#include "support/TessaProcess.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

constexpr unsigned kActivated = 2;
constexpr unsigned kDeviceActivated = 100;

// Whether the process is stopped, as /proc tells.
bool stopped(qint64 pid)
{
    const QByteArray stat = E2eFiles::read(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.mid(end + 2, 1) == "T";
}

class HeldProgram : public ::testing::Test {
public:
    void SetUp() override
    {
        QDir().mkpath(peers());
        QDir().mkpath(run());
        E2eFiles::write(ini(), "[DEF]\r\nSplash=False\r\n[FOPT]\r\nLog=True\r\n"
                               "[CTIME]\r\nCount=4\r\n");
    }
    QString peers() const { return home.filePath(QStringLiteral("peers")); }
    QString run() const { return home.filePath(QStringLiteral("run")); }
    QString ini() const { return home.filePath(QStringLiteral("tsDef.ini")); }
    QString log() const { return home.filePath(QStringLiteral("MyLog.log")); }

    // Runs the program until it lists `entry`, stops it, lets `connection`
    // happen, and continues it. Then the connection is logged and counted once.
    void holdAcross(TessaProcess& tessa, const QString& entry,
                    const std::function<void()>& connection)
    {
        ASSERT_TRUE(tessa.waitUntilReady());
        ASSERT_TRUE(waitUntil([&] { return tessa.status().value("entry") == entry; }, 15000, 100))
            << "the entry is listed";
        tessa.signal(SIGSTOP);
        ASSERT_TRUE(waitUntil([&] { return stopped(tessa.pid()); }, 5000, 10));
        connection();
        tessa.signal(SIGCONT);
        ASSERT_TRUE(waitUntil([&] { return E2eFiles::read(log()).count("\r\n") >= 1; }, 15000))
            << "the connection is logged";
        // A few ticks more: it is not counted again.
        ASSERT_TRUE(
            waitUntil([&] { return tessa.status().value("state") == "disconnected"; }, 5000, 100));
        tessa.signal(SIGTERM);
        ASSERT_TRUE(tessa.waitForExit());
        EXPECT_EQ(tessa.exitCode(), 0);
        EXPECT_EQ(E2eFiles::read(log()).count("\r\n"), 1) << E2eFiles::read(log()).constData();
        EXPECT_EQ(E2eFiles::saved(ini(), "CTIME", "Count"), "5");
        const QByteArray record = E2eFiles::read(home.filePath(QStringLiteral("MyLog.csv")));
        EXPECT_EQ(record.count("\r\n"), 2) << record.constData();
        EXPECT_TRUE(record.contains(',' + entry.toUtf8() + ',')) << record.constData();
    }

    QTemporaryDir home;
};

} // namespace

// NetworkManager's signals wait on the bus: the connection's coming (with its
// profile and state) and its going are read after the hold, in their order.
TEST_F(HeldProgram, NetworkManagerConnectionWhileStoppedCountsOnce)
{
    REQUIRE_MOCK_NETWORK_MANAGER();
    MockNetworkManager nm;
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    const QString device = nm.addDevice(QStringLiteral("ttyUSB0"), kDeviceActivated);
    TessaProcess tessa(home.path(), {QStringLiteral("--dialup=nm")},
                       {QStringLiteral("TESSA_NM_BUS=session")});
    holdAcross(tessa, QStringLiteral("Mobile"), [&] {
        const QString active = nm.activate(profile, QStringLiteral("held"), kActivated);
        nm.setActiveDevice(active, device);
        nm.deactivate(active);
    });
}

// pppd's pid files come and go as file events: its unit's file ("pppN.pid")
// that appeared and went is a connection, named by its link's file.
TEST_F(HeldProgram, PppdConnectionWhileStoppedCountsOnce)
{
    const QByteArray peer = "Held-" + QByteArray::number(::getpid());
    E2eFiles::write(peers() + u'/' + QString::fromUtf8(peer), "noauth\n");
    TessaProcess tessa(
        home.path(), {QStringLiteral("--dialup=pppd")},
        {QStringLiteral("TESSA_PPP_PEERS=") + peers(), QStringLiteral("TESSA_PPP_RUN=") + run()});
    holdAcross(tessa, QString::fromUtf8(peer), [&] {
        StandIn pppd({"call", peer, "nodetach"});
        ASSERT_TRUE(pppd.started());
        const QByteArray pid = QByteArray::number(pppd.pid());
        const QString link = run() + QStringLiteral("/ppp-") + QString::fromUtf8(peer) + ".pid";
        const QString unit = run() + QStringLiteral("/ppp0.pid");
        // As pppd writes them: its link's file at once, its unit's once the
        // link is up; both go at its end.
        E2eFiles::write(link, pid + '\n');
        E2eFiles::write(unit, pid + '\n');
        E2eFiles::write(link, pid + "\nppp0\n");
        QFile::remove(unit);
        QFile::remove(link);
    });
}
