// The real program and the combined layer against a mock NetworkManager, with
// a stand-in pppd beside it.
#include "fakes/FakeClock.h"
#include "platform/dialup/CombinedDialUp.h"
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "platform/dialup/pppd/PppdDialUp.h"
#include "platform/dialup/pppd/StandIn.h"
#include "support/E2eFiles.h"
#include "support/MockNetworkManager.h"
#include "support/TessaProcess.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

constexpr unsigned kActivated = 2;
constexpr unsigned kDeviceActivated = 100;

// An entry name no other test's pppd calls.
QByteArray uniqueEntry(const char* base)
{
    return base + QByteArray("-") + QByteArray::number(::getpid());
}

class NetworkManagerLine : public ::testing::Test {
public:
    void SetUp() override
    {
        REQUIRE_MOCK_NETWORK_MANAGER();
        ASSERT_TRUE(nm.start());
        QDir().mkpath(peers());
        QDir().mkpath(run());
    }
    QString peers() const { return home.filePath(QStringLiteral("peers")); }
    QString run() const { return home.filePath(QStringLiteral("run")); }

    // A connected NetworkManager connection of a new profile; its active path.
    QString connect(const QString& id, const QString& type, const QString& device)
    {
        const QString profile = nm.addProfile(id, type);
        const QString active = nm.activate(profile, device, kActivated);
        nm.setActiveDevice(active, nm.addDevice(device, kDeviceActivated));
        return active;
    }
    // A stand-in pppd for the peer, up on the loopback interface.
    void pppdUp(StandIn& pppd, const QByteArray& entry)
    {
        ASSERT_TRUE(pppd.started());
        E2eFiles::write(run() + QStringLiteral("/ppp-") + QString::fromUtf8(entry) +
                            QStringLiteral(".pid"),
                        QByteArray::number(pppd.pid()) + "\nlo\n");
    }

    // Once the connection's line is in the log, ends the program, which
    // logged and counted that one connection only. The log's text.
    static QByteArray endAfterOneConnection(TessaProcess& tessa, const QString& folder)
    {
        const QString log = folder + QStringLiteral("/MyLog.log");
        EXPECT_TRUE(QTest::qWaitFor([&] { return E2eFiles::read(log).count("\r\n") >= 1; }, 10000));
        tessa.signal(SIGTERM);
        EXPECT_TRUE(tessa.waitForExit());
        EXPECT_EQ(tessa.exitCode(), 0);
        const QByteArray lines = E2eFiles::read(log);
        EXPECT_EQ(lines.count("\r\n"), 1) << lines.constData();
        EXPECT_EQ(E2eFiles::saved(folder + QStringLiteral("/tsDef.ini"), "CTIME", "Count"), "1");
        return lines;
    }

    QTemporaryDir home;
    MockNetworkManager nm;
    FakeClock clock;
};

// Both layers at once: each connection once, NetworkManager's own pppd not at
// all, and a name both know told apart.
TEST_F(NetworkManagerLine, AutoListsBothAndCountsEachConnectionOnce)
{
    const QByteArray shared = uniqueEntry("Shared");
    const QByteArray dialup = uniqueEntry("Dialup");
    E2eFiles::write(peers() + u'/' + QString::fromUtf8(shared), "noauth\n");
    E2eFiles::write(peers() + u'/' + QString::fromUtf8(dialup), "noauth\n");
    connect(QString::fromUtf8(shared), QStringLiteral("gsm"), QStringLiteral("ttyUSB0"));
    StandIn own({"call", dialup, "nodetach"});
    StandIn nmsOwn(
        {"call", shared, "nodetach", "ipparam", "/org/freedesktop/NetworkManager/PPP/1"});
    ASSERT_TRUE(own.started() && nmsOwn.started());

    CombinedDialUp line(std::make_unique<NetworkManagerDialUp>(QDBusConnection::sessionBus()),
                        std::make_unique<PppdDialUp>(
                            clock, PppdDialUp::Paths{peers(), {run()}, QStringLiteral("/proc")}));
    const QString nmName = QString::fromUtf8(shared) + QStringLiteral(" (NM)");
    const QString pppdName = QString::fromUtf8(shared) + QStringLiteral(" (pppd)");
    QStringList names;
    // The profiles and the active connections are read one after the other.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            line.listEntries(names);
            std::vector<DialUpConnection> found;
            line.enumConnections(found);
            return names.contains(nmName) &&
                   std::any_of(found.begin(), found.end(),
                               [&](const DialUpConnection& c) { return c.entryName == nmName; });
        },
        10000))
        << names.join(u',').toStdString();
    EXPECT_EQ(names, (QStringList{QString::fromUtf8(dialup), nmName, pppdName}));

    clock.advanceMs(1000);
    std::vector<DialUpConnection> list;
    ASSERT_EQ(line.enumConnections(list), 0);
    QStringList seen;
    for (const DialUpConnection& c : list) {
        DialUpStatus status;
        if (c.entryName == nmName || c.entryName.startsWith(QString::fromUtf8(dialup)) ||
            c.entryName.startsWith(QString::fromUtf8(shared))) {
            ASSERT_EQ(line.readStatus(c.handle, status), 0);
            seen << QStringLiteral("%1=%2").arg(c.entryName).arg(status.state);
        }
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8(dialup) + QStringLiteral("=2"),
                                 nmName + QStringLiteral("=8192")}));

    // Hang-ups reach the layer each handle came from.
    for (const DialUpConnection& c : list) {
        if (c.entryName == QString::fromUtf8(dialup)) {
            EXPECT_EQ(line.hangUp(c.handle), 0);
        }
    }
    EXPECT_TRUE(own.receivedTerm(5000));
    EXPECT_TRUE(nm.deactivationCalls().isEmpty());
}

// The real program, as a person runs it: a mobile broadband connection of
// NetworkManager is counted, charged and logged; with auto, a pppd connection
// after it too, each once.
TEST_F(NetworkManagerLine, TheProgramCountsChargesAndLogsBothKinds)
{
    const QByteArray peer = uniqueEntry("Dialup");
    E2eFiles::write(peers() + u'/' + QString::fromUtf8(peer), "noauth\n");
    nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    const QString ini = home.filePath(QStringLiteral("tsDef.ini"));
    // The second entry is the one selected, so --status names "Mobile" once
    // the list holds both: "Dialup-…" sorts first and the pppd peers are read
    // at once; NetworkManager's profiles come later.
    E2eFiles::write(ini, "[DEF]\r\nSplash=False\r\nConnect=1\r\n[FOPT]\r\nLog=True\r\n"
                         "[CTIME]\r\nCount=0\r\n");
    TessaProcess tessa(home.path(), {QStringLiteral("--dialup=auto")},
                       {QStringLiteral("TESSA_NM_BUS=session"),
                        QStringLiteral("TESSA_PPP_PEERS=") + peers(),
                        QStringLiteral("TESSA_PPP_RUN=") + run()});
    ASSERT_TRUE(tessa.waitUntilReady());
    QJsonObject status;
    const auto statusShows = [&](const auto& condition) {
        return waitUntil([&] { return condition(status = tessa.status()); }, 15000, 100);
    };
    // Up and counted two seconds. (The entry it names is the first listed: a
    // connection found once answers for the entries above it.)
    const auto countedTwoSeconds = [](const QJsonObject& s) {
        return s.value("state") == "connected" &&
               s.value("connection").toObject().value("seconds").toInteger() >= 2;
    };
    const auto shown = [&] { return QJsonDocument(status).toJson().toStdString(); };
    ASSERT_TRUE(statusShows([](const QJsonObject& s) { return s.value("entry") == "Mobile"; }))
        << shown();

    const QString active =
        connect(QStringLiteral("Mobile 2"), QStringLiteral("gsm"), QStringLiteral("ttyUSB1"));
    ASSERT_TRUE(statusShows(countedTwoSeconds)) << shown();
    nm.deactivate(active);
    const QString log = home.filePath(QStringLiteral("MyLog.log"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return E2eFiles::read(log).count("\r\n") == 1; }, 10000));
    // Idle again, the first connection counted.
    ASSERT_TRUE(statusShows([](const QJsonObject& s) {
        return s.value("state") == "disconnected" &&
               s.value("month").toObject().value("count").toInteger() == 1;
    })) << shown();

    {
        StandIn pppd({"call", peer, "nodetach"});
        pppdUp(pppd, peer);
        ASSERT_TRUE(statusShows(countedTwoSeconds)) << shown();
        QFile::remove(run() + QStringLiteral("/ppp-") + QString::fromUtf8(peer) +
                      QStringLiteral(".pid"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return E2eFiles::read(log).count("\r\n") == 2; }, 15000))
        << E2eFiles::read(log).constData();
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(E2eFiles::saved(ini, "CTIME", "Count"), "2");
    const QByteArray sum = E2eFiles::saved(ini, "CTIME", "Sum");
    EXPECT_GE(sum, "1900/01/01 00:00:04") << sum.constData();
    EXPECT_LE(sum, "1900/01/01 00:00:14") << sum.constData();
    // Each connection charged its first telephone unit at once.
    EXPECT_GE(E2eFiles::saved(ini, "CTEL", "Sum").toInt(), 20)
        << E2eFiles::saved(ini, "CTEL", "Sum").constData();
}

// A Wi-Fi link NetworkManager judges metered (its device's Metered is
// guess-yes, as a phone's hotspot announces itself) is counted with no profile
// marked metered, unless the volume page's switch is off; then only a mobile
// broadband connection after it is.
TEST_F(NetworkManagerLine, AWifiLinkNetworkManagerJudgesMeteredIsCounted)
{
    constexpr unsigned kGuessYes = 3;
    for (const bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "followed" : "switched off");
        nm.stop();
        ASSERT_TRUE(nm.start());
        const QString hotel =
            nm.addProfile(QStringLiteral("Hotel"), QStringLiteral("802-11-wireless"));
        const QString mobile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
        // Not a name of this machine's interfaces: its counters are not read.
        const QString wlan = nm.addWifiDevice(QStringLiteral("tessawlan0"), kDeviceActivated);
        nm.setDeviceMetered(wlan, kGuessYes);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("tsDef.ini"));
        E2eFiles::write(ini, QByteArray("[DEF]\r\nSplash=False\r\n[FOPT]\r\nLog=True\r\n"
                                        "[CTIME]\r\nCount=0\r\n") +
                                 (follow ? "" : "[CVLINK]\r\nNmMetered=False\r\n"));
        TessaProcess tessa(dir.path(), {QStringLiteral("--dialup=nm")},
                           {QStringLiteral("TESSA_NM_BUS=session")});
        ASSERT_TRUE(tessa.waitUntilReady());
        ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll ") + wlan));
        QJsonObject status;
        const auto connectedTo = [&](const char* entry) {
            return waitUntil(
                [&] {
                    status = tessa.status();
                    return status.value("state") == "connected" && status.value("entry") == entry;
                },
                15000, 100);
        };
        const QString onWlan = nm.activate(hotel, QStringLiteral("1"), kActivated, wlan);
        if (follow) {
            ASSERT_TRUE(connectedTo("Hotel")) << QJsonDocument(status).toJson().toStdString();
        } else {
            // A later connection the program counts. The mock answers in
            // turn, so once it shows the Wi-Fi one has been read; counted,
            // that one would show instead, its entry coming first.
            const QString modem =
                nm.activate(mobile, QStringLiteral("2"), kActivated,
                            nm.addDevice(QStringLiteral("ttyUSB0"), kDeviceActivated));
            ASSERT_TRUE(connectedTo("Mobile")) << QJsonDocument(status).toJson().toStdString();
            nm.deactivate(modem);
        }
        nm.deactivate(onWlan);
        endAfterOneConnection(tessa, dir.path());
    }
}

// NetworkManager restarted five times during one connection, as a package
// upgrade does: each time the connection comes back under a new object path,
// of the same profile on the same device. It is one connection, counted,
// charged and logged once, and its time runs on through the gaps.
TEST_F(NetworkManagerLine, RestartsOfTheDaemonLeaveOneConnection)
{
    using Preset = MockNetworkManager::Preset;
    const Preset::Profile mobile{QStringLiteral("Mobile"), QStringLiteral("gsm"),
                                 QStringLiteral("5b8e8a2c-4b1e-4a55-9d61-2a0c9f1e7d01")};
    const Preset::Device modem{QStringLiteral("ttyUSB0"), kDeviceActivated};
    nm.stop();
    ASSERT_TRUE(nm.start(Preset{{mobile}, {modem}, {}, false}));
    const QString ini = home.filePath(QStringLiteral("tsDef.ini"));
    E2eFiles::write(ini, "[DEF]\r\nSplash=False\r\n[FOPT]\r\nLog=True\r\n[CTIME]\r\nCount=0\r\n");
    TessaProcess tessa(home.path(), {QStringLiteral("--dialup=nm")},
                       {QStringLiteral("TESSA_NM_BUS=session")});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetSettings")));

    // Each run of the daemon holds the connection under a path of its own,
    // and is stopped once the program has read it twice (its second reading
    // comes a second after the daemon's arrival, time enough for its
    // controller to have seen the connection).
    QElapsedTimer length;
    QDateTime up;
    for (int run = 0; run <= 5; ++run) {
        const QString name = QStringLiteral("c%1").arg(run);
        nm.stop();
        ASSERT_TRUE(
            nm.start(Preset{{mobile}, {modem}, {{name, 0, modem.name, kActivated}}, false}));
        if (run == 0) {
            length.start();
            up = QDateTime::currentDateTime();
        }
        ASSERT_TRUE(
            nm.waitForLog(QStringLiteral("GetAll ") + MockNetworkManager::activePath(name), 2))
            << name.toStdString();
    }
    nm.deactivate(MockNetworkManager::activePath(QStringLiteral("c5")));
    const qint64 lengthMs = length.elapsed();

    const QByteArray lines = endAfterOneConnection(tessa, home.path());
    // The first telephone unit (10 yen by day and by night) once.
    EXPECT_EQ(E2eFiles::saved(ini, "CTEL", "Sum"), "10");

    // Counting began when the connection was first seen, a tick or an entry
    // listing after it appeared.
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("\\[ (\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d) \\]"))
            .match(QString::fromLatin1(lines));
    ASSERT_TRUE(start.hasMatch()) << lines.constData();
    const QDateTime seen =
        QDateTime::fromString(start.captured(1), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const qint64 lateMs = up.msecsTo(seen);
    EXPECT_GE(lateMs, -1000);
    EXPECT_LE(lateMs, 3000);
    // Its whole time from then on is counted, the daemon's absences included.
    const QByteArray sum = E2eFiles::saved(ini, "CTIME", "Sum");
    const QTime counted =
        QTime::fromString(QString::fromLatin1(sum.mid(11)), QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(counted.isValid()) << sum.constData();
    const qint64 expectedMs = lengthMs - lateMs;
    EXPECT_NEAR(counted.msecsSinceStartOfDay(), expectedMs, 2000)
        << sum.constData() << " for " << lengthMs << " ms up, seen " << lateMs << " ms late";
}

} // namespace
