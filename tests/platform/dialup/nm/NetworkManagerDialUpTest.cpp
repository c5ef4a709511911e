/*
 * Tests NetworkManagerDialUp, the dial-up layer that reads a NetworkManager daemon on the session
 * bus, against a MockNetworkManager whose profiles, devices and active connections each test sets
 * up. Each test starts the mock and builds the layer, then polls the layer's queries (entries,
 * connections, status, hang-up, counters, link profiles) through settle, because the layer takes
 * in the daemon's replies and signals on the event loop. Some tests drive the layer through Ras_
 * with a FakeClock to check the controller's answers and the dialling lag. Others stop and restart
 * the daemon to check that the last picture read whole stands until a returning daemon has been
 * read, and how its connections are matched to the old handles. The last test checks the plain
 * mapping from NetworkManager's two states to the controller's state codes.
 */
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "fakes/FakeClock.h"
#include "monitor/Ras_.h"
#include "support/MockNetworkManager.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using NmSettings = QMap<QString, QVariantMap>;

// NMActiveConnectionState and NMDeviceState values.
constexpr unsigned kActivating = 1;
constexpr unsigned kActivated = 2;
// The stateOf table below shows the split: with the connection still activating, a device state
// under kIpConfig gives dialling (2), and kIpConfig or above gives link established (4).
constexpr unsigned kPrepare = 40;
constexpr unsigned kIpConfig = 70;
constexpr unsigned kDeviceActivated = 100;

// Each test gets its own mock daemon and fake clock; a test decides itself whether the daemon
// starts before or after the layer is built.
class NetworkManagerDialUpTest : public ::testing::Test {
public:
    // Runs before every test in the fixture, so no test reaches the bus without the mock's
    // requirement being checked first.
    void SetUp() override { REQUIRE_MOCK_NETWORK_MANAGER(); }

    // Lets the layer take in the signals until the condition holds.
    static bool settle(const std::function<bool()>& condition)
    {
        // qWaitFor keeps processing events while it polls, returning true once the condition holds
        // and false after 10000 ms; without the event loop the layer would never see the mock's
        // answers.
        return QTest::qWaitFor(condition, 10000);
    }

    static QStringList entries(DialUpService& line)
    {
        QStringList names;
        // The names come in the layer's own order; the tests compare them with sorted lists.
        line.listEntries(names);
        return names;
    }

    // "name=state" for each connection, as a tick would see it.
    static QString connections(DialUpService& line)
    {
        std::vector<DialUpConnection> list;
        line.enumConnections(list);
        QStringList parts;
        for (const DialUpConnection& c : list) {
            DialUpStatus status;
            const std::int32_t code = line.readStatus(c.handle, status);
            // A failed read shows the error code with its sign flipped, so it stands apart from a
            // real state in the joined text.
            parts << QStringLiteral("%1=%2").arg(c.entryName).arg(code == 0 ? status.state : -code);
        }
        // Joined by single spaces in enumeration order, so an empty string means no connection at
        // all.
        return parts.join(u' ');
    }

    // The handle of the only connection, 0 when there is none or more.
    static DialUpHandle handleOf(DialUpService& line)
    {
        std::vector<DialUpConnection> list;
        line.enumConnections(list);
        // Both zero and several connections give 0, which is not a valid handle: hangUp(0) is
        // answered with kInvalidHandle.
        return list.size() == 1 ? list.front().handle : 0;
    }

    // Stops the daemon and lets the layer take in that it has gone.
    bool stopDaemon()
    {
        // The watcher exists before the stop, so the unregistration cannot come before anyone is
        // listening for it.
        QDBusServiceWatcher watcher(QStringLiteral("org.freedesktop.NetworkManager"),
                                    QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForUnregistration);
        bool gone = false;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered,
                         [&gone] { gone = true; });
        nm.stop();
        // While waiting, the event loop also runs for the layer, which shares the session bus and
        // so can notice the daemon leaving.
        return settle([&gone] { return gone; });
    }

    MockNetworkManager nm;
    FakeClock clock;
};

// Eight profiles go in and five come out: gsm, cdma, pppoe, Bluetooth of type dun, and a Wi-Fi
// profile marked metered. Bluetooth panu, an unmarked Wi-Fi profile and an Ethernet profile marked
// not metered are all left out.
TEST_F(NetworkManagerDialUpTest, ListsTheDialUpKindsAndMeteredProfilesOnly)
{
    ASSERT_TRUE(nm.start());
    NmSettings dun;
    dun[QStringLiteral("bluetooth")][QStringLiteral("type")] = QStringLiteral("dun");
    NmSettings panu;
    panu[QStringLiteral("bluetooth")][QStringLiteral("type")] = QStringLiteral("panu");
    NmSettings metered;
    // In NMMetered terms 1 is yes and 2 is no, so only this Wi-Fi profile counts as chosen
    // metered.
    metered[QStringLiteral("connection")][QStringLiteral("metered")] = 1;
    NmSettings notMetered;
    notMetered[QStringLiteral("connection")][QStringLiteral("metered")] = 2;
    nm.addProfile(QStringLiteral("携帯 GSM"), QStringLiteral("gsm"));
    nm.addProfile(QStringLiteral("CDMA line"), QStringLiteral("cdma"));
    nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    nm.addProfile(QStringLiteral("Phone DUN"), QStringLiteral("bluetooth"), dun);
    nm.addProfile(QStringLiteral("Phone PAN"), QStringLiteral("bluetooth"), panu);
    nm.addProfile(QStringLiteral("Hotspot"), QStringLiteral("802-11-wireless"), metered);
    nm.addProfile(QStringLiteral("Home Wi-Fi"), QStringLiteral("802-11-wireless"));
    nm.addProfile(QStringLiteral("Office LAN"), QStringLiteral("802-3-ethernet"), notMetered);
    // The layer is built after the profiles exist, so it has to find them in its first reading
    // rather than from added-profile signals.
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    // Sorted by code point, so the Japanese name comes after all the Latin ones.
    const QStringList expected{QStringLiteral("CDMA line"), QStringLiteral("DSL"),
                               QStringLiteral("Hotspot"), QStringLiteral("Phone DUN"),
                               QStringLiteral("携帯 GSM")};
    EXPECT_TRUE(settle([&] { return entries(line) == expected; }))
        << entries(line).join(u',').toStdString();
}

// A tick's questions go through Ras_ as the controller asks them; the dialling
// lag is half the time from the first dialling answer to the link.
TEST_F(NetworkManagerDialUpTest, AnActivationWalksThroughDiallingToConnected)
{
    // The device starts in kPrepare, so the first answer after activation is dialling.
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    const QString modem = nm.addDevice(QStringLiteral("ttyUSB0"), kPrepare);
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("Mobile")}; }));
    Ras_ ras(line, clock);
    std::int32_t state = 0;
    QString text;
    double lag = -1;
    // No connection exists yet, so the seek finds nothing.
    EXPECT_FALSE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));

    const QString active = nm.activate(profile, QStringLiteral("7"), kActivating);
    nm.setActiveDevice(active, modem);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=2"; }))
        << connections(line).toStdString();
    // While dialling, the seek still returns false, but it has set the state to 2.
    EXPECT_FALSE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
    EXPECT_EQ(state, 2);

    // 6000 ms pass on the fake clock from the first dialling answer to the link; half of that is
    // the 3000 ms lag checked below.
    clock.advanceMs(6000);
    // The device reaching kIpConfig while the connection is still activating gives link
    // established (4), and from here the seek reports the connection.
    nm.setDeviceState(modem, kIpConfig);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=4"; }))
        << connections(line).toStdString();
    EXPECT_TRUE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
    EXPECT_EQ(state, 4);
    EXPECT_DOUBLE_EQ(lag, 3000.0);

    nm.setDeviceState(modem, kDeviceActivated);
    nm.setActiveState(active, kActivated);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }));
    // The lag is reset so that a second report would show; it stays -1 because it is given only
    // with the first link answer.
    lag = -1;
    EXPECT_TRUE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
    EXPECT_EQ(state, 8192);
    EXPECT_EQ(lag, -1) << "the lag is given once";

    // Once deactivated, the connection leaves the enumeration and the seek returns false again.
    nm.deactivate(active);
    ASSERT_TRUE(settle([&] { return connections(line).isEmpty(); }));
    EXPECT_FALSE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
}

TEST_F(NetworkManagerDialUpTest, HangUpDeactivatesAndARefusalKeepsItsReason)
{
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    const QString active = nm.activate(profile, QStringLiteral("3"), kActivated);
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return connections(line) == u"DSL=8192"; }));
    std::vector<DialUpConnection> list;
    line.enumConnections(list);
    ASSERT_EQ(list.size(), 1u);
    const DialUpHandle handle = list.front().handle;

    // The mock answers the next DeactivateConnection with this D-Bus error. PermissionDenied
    // becomes kAccessDenied, and errorText gives the daemon's message after a "NetworkManager: "
    // prefix.
    nm.refuseDeactivation(QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied"),
                          QStringLiteral("Not authorized to deactivate connections"));
    const std::int32_t refused = line.hangUp(handle);
    EXPECT_EQ(refused, DialUpCode::kAccessDenied);
    EXPECT_EQ(line.errorText(refused),
              QStringLiteral("NetworkManager: Not authorized to deactivate connections"));
    // The refused call still reached the daemon, exactly once, with the active connection's path.
    EXPECT_EQ(nm.deactivationCalls(), QStringList{active});
    // A refused hang-up leaves the connection as it was.
    EXPECT_EQ(connections(line), QStringLiteral("DSL=8192"));

    // Any other error name gives some code other than success, and the test does not fix which
    // one; the daemon's message is kept the same way.
    nm.refuseDeactivation(QStringLiteral("org.freedesktop.NetworkManager.Failed"),
                          QStringLiteral("device busy"));
    const std::int32_t failed = line.hangUp(handle);
    EXPECT_NE(failed, DialUpCode::kSuccess);
    EXPECT_EQ(line.errorText(failed), QStringLiteral("NetworkManager: device busy"));

    // Handle 0 and a handle that was never given out are both answered with kInvalidHandle.
    EXPECT_EQ(line.hangUp(0), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line.hangUp(handle + 1000), DialUpCode::kInvalidHandle);
}

TEST_F(NetworkManagerDialUpTest, HangUpCallsDeactivateConnection)
{
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    const QString active = nm.activate(profile, QStringLiteral("3"), kActivated);
    // The mock ends an active connection through its devices.
    nm.setActiveDevice(active, nm.addDevice(QStringLiteral("ppp0"), kDeviceActivated));
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return connections(line) == u"DSL=8192"; }));
    // Ras_ hangs up the connection its last seek found, so the seek has to come first.
    Ras_ ras(line, clock);
    std::int32_t state = 0;
    QString text;
    double lag = 0;
    ASSERT_TRUE(ras.SeekEnumConns(QStringLiteral("DSL"), state, text, lag));
    EXPECT_EQ(ras.HangUp(), DialUpCode::kSuccess);
    EXPECT_EQ(nm.deactivationCalls(), QStringList{active});
    // The connection disappears only once the mock has ended it through its device; the hang-up's
    // success alone does not remove it.
    EXPECT_TRUE(settle([&] { return connections(line).isEmpty(); }));
}

TEST_F(NetworkManagerDialUpTest, TheDaemonAppearsLaterAndVanishesDuringAConnection)
{
    // Built with no daemon on the bus, the layer lists nothing and enumerates nothing.
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    EXPECT_TRUE(entries(line).isEmpty());
    EXPECT_TRUE(connections(line).isEmpty());

    // The daemon showing up later is picked up by the same layer object, which is never rebuilt.
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    nm.activate(profile, QStringLiteral("1"), kActivated);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }))
        << connections(line).toStdString();
    EXPECT_EQ(entries(line), QStringList{QStringLiteral("Mobile")});

    // While it is away, what it last showed stays.
    ASSERT_TRUE(stopDaemon());
    EXPECT_EQ(connections(line), QStringLiteral("Mobile=8192"));
    EXPECT_EQ(entries(line), QStringList{QStringLiteral("Mobile")});

    // A daemon back without the connection or the profile is read afresh.
    ASSERT_TRUE(nm.start());
    // A daemon that comes back with nothing replaces the kept picture once it has been read.
    EXPECT_TRUE(settle([&] { return connections(line).isEmpty() && entries(line).isEmpty(); }));
    nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    // Changes after the restart are followed as usual.
    EXPECT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("DSL")}; }));
}

// A restart of the daemon during a connection: the connection is the same one
// (same handle) where the daemon, once read whole, has the same profile active
// on the same device again; otherwise it ended, and a connection of the
// profile elsewhere is a new one. Until then the layer answers what it saw
// last: dialling, link established (4).
TEST_F(NetworkManagerDialUpTest, ARestartKeepsAConnectionThatIsActiveAgainOnItsDevice)
{
    using Preset = MockNetworkManager::Preset;
    // Same means the old handle carries on, New means a different nonzero handle, and Gone means
    // the old handle no longer reads.
    enum class After { Same, New, Gone };
    struct Case {
        const char* what;
        QList<Preset::Active> back; // the connections of the daemon that returns
        bool startup;               // it returns still starting up, without them
        After after;
    };
    const Preset::Profile mobile{QStringLiteral("Mobile"), QStringLiteral("gsm"),
                                 QStringLiteral("0f5c9a7e-2d3b-4c1a-8e6f-5a4b3c2d1e0f")};
    const Preset::Profile other{QStringLiteral("Other"), QStringLiteral("gsm"),
                                QStringLiteral("7d1e2f3a-4b5c-4d6e-8f70-8192a3b4c5d6")};
    const QList<Preset::Device> devices{{QStringLiteral("ttyUSB0"), kIpConfig},
                                        {QStringLiteral("ttyUSB1"), kIpConfig}};
    // Each active entry gives a name, an index into the preset's profiles (0 is Mobile, 1 is
    // Other), a device and a state. The name "b" differs from the first run's "a", so matching
    // cannot rest on the object path.
    const Case cases[] = {
        {"same profile, same device",
         {{QStringLiteral("b"), 0, QStringLiteral("ttyUSB0"), kActivated}},
         false,
         After::Same},
        {"found again once started up",
         {{QStringLiteral("b"), 0, QStringLiteral("ttyUSB0"), kActivated}},
         true,
         After::Same},
        {"not active again", {}, false, After::Gone},
        {"another profile on the device",
         {{QStringLiteral("b"), 1, QStringLiteral("ttyUSB0"), kActivated}},
         false,
         After::Gone},
        {"same profile, other device",
         {{QStringLiteral("b"), 0, QStringLiteral("ttyUSB1"), kActivated}},
         false,
         After::New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with connection "a" of Mobile activating on ttyUSB0, whose device is
        // in kIpConfig, so it reads as Mobile=4.
        ASSERT_TRUE(
            nm.start(Preset{{mobile, other},
                            devices,
                            {{QStringLiteral("a"), 0, QStringLiteral("ttyUSB0"), kActivating}},
                            false}));
        NetworkManagerDialUp line(QDBusConnection::sessionBus());
        ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=4"; }))
            << connections(line).toStdString();
        const DialUpHandle before = handleOf(line);
        // The device's name must be known before the daemon goes: the reply to
        // its read is delivered ahead of the answer to a later blocking call.
        ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll ") +
                                  MockNetworkManager::devicePath(QStringLiteral("ttyUSB0"))));
        // This blocking call returns only after the earlier device reply is already queued, and
        // processEvents then hands that reply to the layer.
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
                                           QStringLiteral("/org/freedesktop/NetworkManager"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("GetAll"))
            << QStringLiteral("org.freedesktop.NetworkManager"));
        QCoreApplication::processEvents();

        ASSERT_TRUE(stopDaemon());
        // With the daemon gone, both the state and the handle stay as last read.
        EXPECT_EQ(connections(line), QStringLiteral("Mobile=4"));
        EXPECT_EQ(handleOf(line), before);

        // In the start-up case the daemon comes back empty and still starting up, and its
        // connection shows up afterwards.
        if (c.startup) {
            ASSERT_TRUE(nm.start(Preset{{mobile, other}, devices, {}, true}));
            // Its connections come back while it starts up.
            const Preset::Active& a = c.back.front();
            const QString active = nm.activate(
                QStringLiteral("/org/freedesktop/NetworkManager/Settings/%1").arg(a.profile),
                a.name, a.state);
            nm.setActiveDevice(active, MockNetworkManager::devicePath(a.device));
            ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll ") + active));
            // The new connection has been read, but the daemon is still starting up, so the layer
            // keeps answering its old picture.
            EXPECT_EQ(connections(line), QStringLiteral("Mobile=4"));
            // Ending start-up is what lets the layer treat the daemon as read whole and match its
            // connections.
            nm.setStartup(false);
        } else {
            ASSERT_TRUE(nm.start(Preset{{mobile, other}, devices, c.back, false}));
        }
        switch (c.after) {
        case After::Same:
            EXPECT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }))
                << connections(line).toStdString();
            EXPECT_EQ(handleOf(line), before);
            break;
        case After::New:
            EXPECT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }))
                << connections(line).toStdString();
            EXPECT_NE(handleOf(line), before);
            EXPECT_NE(handleOf(line), 0u);
            break;
        case After::Gone:
            // Another profile on the device, or no connection at all, ends the old connection; its
            // handle is then answered with kInvalidHandle.
            EXPECT_TRUE(settle([&] { return !connections(line).startsWith(u"Mobile"); }))
                << connections(line).toStdString();
            DialUpStatus status;
            EXPECT_EQ(line.readStatus(before, status), DialUpCode::kInvalidHandle);
            break;
        }
        // In every case the profiles are unchanged by the restart.
        EXPECT_EQ(entries(line), (QStringList{QStringLiteral("Mobile"), QStringLiteral("Other")}));
        // Stopped so the next case starts from a new daemon and a new layer.
        nm.stop();
    }
}

// Restarts that follow each other faster than the daemon is read keep the
// picture of the last daemon read whole; a hang-up meanwhile is refused.
TEST_F(NetworkManagerDialUpTest, QuickRestartsKeepTheLastPictureReadWhole)
{
    using Preset = MockNetworkManager::Preset;
    const Preset::Profile dsl{QStringLiteral("DSL"), QStringLiteral("pppoe"),
                              QStringLiteral("3c2b1a09-8f7e-4d6c-9b5a-493827161504")};
    const Preset::Device ppp{QStringLiteral("ppp0"), kDeviceActivated};
    // The only connection is DSL, active as "a" on ppp0.
    ASSERT_TRUE(
        nm.start(Preset{{dsl}, {ppp}, {{QStringLiteral("a"), 0, ppp.name, kActivated}}, false}));
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return connections(line) == u"DSL=8192"; }));
    const DialUpHandle before = handleOf(line);

    // Back in start-up with nothing, gone again, back with the connection.
    ASSERT_TRUE(stopDaemon());
    // Back still in start-up with nothing, so this daemon is not read whole yet.
    ASSERT_TRUE(nm.start(Preset{{dsl}, {ppp}, {}, true}));
    // The trailing space limits the match to the manager object's own properties, not the deeper
    // paths that share its prefix.
    ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll /org/freedesktop/NetworkManager ")));
    // The handle is still known, so this is neither success nor kInvalidHandle: it is refused with
    // the text "restarting".
    const std::int32_t refused = line.hangUp(before);
    EXPECT_NE(refused, DialUpCode::kSuccess);
    EXPECT_NE(refused, DialUpCode::kInvalidHandle);
    EXPECT_EQ(line.errorText(refused), QStringLiteral("NetworkManager: restarting"));
    ASSERT_TRUE(stopDaemon());
    // Gone again, the layer still shows the picture of the first daemon, the last one read whole.
    EXPECT_EQ(connections(line), QStringLiteral("DSL=8192"));
    ASSERT_TRUE(
        nm.start(Preset{{dsl}, {ppp}, {{QStringLiteral("c"), 0, ppp.name, kActivated}}, false}));
    ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll ") +
                              MockNetworkManager::activePath(QStringLiteral("c"))));
    // Hang-up is retried until it succeeds, and the recorded calls must still be empty before each
    // try. Any refused try that reached the daemon would make this fail, so refusals must stay
    // inside the layer.
    EXPECT_TRUE(
        settle([&] { return nm.deactivationCalls().isEmpty() && line.hangUp(before) == 0; }));
    // The one deactivation went to "c": the old handle was matched to the connection of the same
    // profile on the same device under its new path.
    EXPECT_EQ(nm.deactivationCalls(),
              QStringList{MockNetworkManager::activePath(QStringLiteral("c"))});
}

TEST_F(NetworkManagerDialUpTest, ProfilesAddedRenamedOrRemovedWhileRunning)
{
    ASSERT_TRUE(nm.start());
    const QString mobile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    // The layer must have read its first profile before the others are added.
    ASSERT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("Mobile")}; }));

    const QString dsl = nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    EXPECT_TRUE(settle([&] {
        return entries(line) == QStringList{QStringLiteral("DSL"), QStringLiteral("Mobile")};
    }));
    // Renaming keeps the same profile object, and the entry takes the new name in its sorted
    // place.
    nm.renameProfile(mobile, QStringLiteral("Mobile 2"));
    EXPECT_TRUE(settle([&] {
        return entries(line) == QStringList{QStringLiteral("DSL"), QStringLiteral("Mobile 2")};
    })) << entries(line).join(u',').toStdString();
    // A connection is reported under the profile's present name.
    nm.activate(mobile, QStringLiteral("4"), kActivated);
    EXPECT_TRUE(settle([&] { return connections(line) == u"Mobile 2=8192"; }));
}

// The counters are those of the device's IP interface, learnt with the device
// and from its changes; the loopback interface stands in for a modem's, as
// every network namespace has one.
TEST_F(NetworkManagerDialUpTest, CountersAreReadFromTheDevicesIpInterface)
{
    // The mock device's interface name is what the layer reads its counters from.
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    const QString modem = nm.addDevice(QStringLiteral("ttyUSB0"), kDeviceActivated);
    nm.setDeviceInterface(modem, QStringLiteral("lo"));
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("Mobile")}; }));
    const QString active = nm.activate(profile, QStringLiteral("7"), kActivated);
    nm.setActiveDevice(active, modem);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }))
        << connections(line).toStdString();
    std::vector<DialUpConnection> list;
    line.enumConnections(list);
    ASSERT_EQ(list.size(), 1u);
    const DialUpHandle handle = list.front().handle;
    LinkCounters counters;
    const auto readable = [&] { return line.readCounters(handle, counters); };
    // The counters become readable only once the layer has learnt the device and its interface,
    // hence the wait.
    ASSERT_TRUE(settle(readable));
    // A nonzero link value shows the read really took the interface's counters.
    EXPECT_NE(counters.link, 0u);

    nm.setDeviceInterface(modem, QStringLiteral("tessa-none0")); // no such interface
    // Once the device changes to an interface that does not exist, the read fails, so the layer
    // follows the device's changes.
    EXPECT_TRUE(settle([&] { return !readable(); }));
    nm.setDeviceInterface(modem, QStringLiteral("lo"));
    EXPECT_TRUE(settle(readable));
    // An unknown handle reads nothing, even while a real connection is up.
    EXPECT_FALSE(line.readCounters(handle + 1, counters)); // no such connection
    nm.deactivate(active);
    // After deactivation the handle no longer gives counters.
    EXPECT_TRUE(settle([&] { return !readable(); }));
}

// NetworkManager's own judgement of a device (NMMetered: 0 unknown, 1 yes,
// 2 no, 3 guess-yes, 4 guess-no) makes a Wi-Fi connection counted, with no
// profile marked, unless the user turned that off; a profile the user chose
// counts wherever it is up.
TEST_F(NetworkManagerDialUpTest, AConnectionOnADeviceJudgedMeteredIsCounted)
{
    // metered is the device's NMMetered value, follow is whether the daemon's judgement is used,
    // chosen is whether the user picked the profile's uuid, and counted is the expected result.
    struct Case {
        unsigned metered;
        bool follow;
        bool chosen;
        bool counted;
    };
    // With follow on and nothing chosen, only 1 and 3 count. With follow off, only a chosen
    // profile counts, whatever the device says.
    const Case cases[] = {
        {0, true, false, false},  {1, true, false, true},  {2, true, false, false},
        {3, true, false, true},   {4, true, false, false}, {3, false, false, false},
        {1, false, false, false}, {2, false, true, true},  {3, false, true, true},
    };
    const QString uuid = QStringLiteral("6d0f3a52-95b1-4c0e-9f7e-0d5c8e2a4b11");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Metered " << c.metered << ", follow " << c.follow
                                        << ", chosen " << c.chosen);
        ASSERT_TRUE(nm.start());
        NmSettings withUuid;
        withUuid[QStringLiteral("connection")][QStringLiteral("uuid")] = uuid;
        const QString profile =
            nm.addProfile(QStringLiteral("Phone"), QStringLiteral("802-11-wireless"), withUuid);
        const QString mobile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
        const QString wlan = nm.addWifiDevice(QStringLiteral("tessawlan0"), kDeviceActivated);
        nm.setDeviceMetered(wlan, c.metered);
        NetworkManagerDialUp line(QDBusConnection::sessionBus());
        // The choice is set before anything is read, so the first picture already applies it.
        line.setMeteredChoice({c.follow, c.chosen ? QStringList{uuid} : QStringList{}});
        // The device's Metered value must be known before the connection arrives on it.
        ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll ") + wlan));
        const QString active = nm.activate(profile, QStringLiteral("1"), kActivated);
        nm.setActiveDevice(active, wlan);
        // The mock answers in turn: once a later connection shows, the
        // first one's answers have been taken in.
        nm.activate(mobile, QStringLiteral("2"), kActivated);
        ASSERT_TRUE(settle([&] { return connections(line).endsWith(u"Mobile=8192"); }))
            << connections(line).toStdString();
        // When counted, Phone comes first because it was activated first.
        EXPECT_EQ(connections(line), c.counted ? QStringLiteral("Phone=8192 Mobile=8192")
                                               : QStringLiteral("Mobile=8192"));
        const QStringList names =
            c.counted ? QStringList{QStringLiteral("Mobile"), QStringLiteral("Phone")}
                      : QStringList{QStringLiteral("Mobile")};
        // A counted Phone also becomes an entry, in sorted order after Mobile.
        EXPECT_EQ(entries(line), names);
        // Stopped so each case starts from an empty daemon.
        nm.stop();
    }
}

// The device's judgement may come after the connection (from what the link
// announces once it is up); the connection is counted from then on to its
// end, and its profile stays an entry once seen so. Turned off, the entry
// goes and the connection is not counted.
TEST_F(NetworkManagerDialUpTest, AJudgementLaterCountsFromThenAndTheEntryStays)
{
    ASSERT_TRUE(nm.start());
    const QString profile =
        nm.addProfile(QStringLiteral("Tether"), QStringLiteral("802-3-ethernet"));
    const QString usb = nm.addDevice(QStringLiteral("usb0"), kDeviceActivated);
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    const QString active = nm.activate(profile, QStringLiteral("1"), kActivated);
    nm.setActiveDevice(active, usb);
    ASSERT_TRUE(nm.waitForLog(QStringLiteral("GetAll ") + active));
    // Delivers the reply read just before, so the empty checks below are not early.
    QCoreApplication::processEvents();
    // An Ethernet connection with no judgement is neither counted nor listed.
    EXPECT_TRUE(connections(line).isEmpty());
    EXPECT_TRUE(entries(line).isEmpty());

    // Guess-yes (3) arriving after the connection makes it counted from now on.
    nm.setDeviceMetered(usb, 3);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Tether=8192"; }))
        << connections(line).toStdString();
    EXPECT_EQ(entries(line), QStringList{QStringLiteral("Tether")});
    const DialUpHandle handle = handleOf(line);
    // NetworkManager takes its guess back: the connection counted stays so.
    // (The mock's signals come in turn: once the later connection shows, the
    // change has been taken in.)
    nm.setDeviceMetered(usb, 0);
    const QString mobile =
        nm.activate(nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm")),
                    QStringLiteral("2"), kActivated);
    ASSERT_TRUE(settle([&] { return connections(line).endsWith(u"Mobile=8192"); }))
        << connections(line).toStdString();
    EXPECT_EQ(connections(line), QStringLiteral("Tether=8192 Mobile=8192"));
    std::vector<DialUpConnection> list;
    line.enumConnections(list);
    ASSERT_EQ(list.size(), 2u);
    // The Tether connection keeps its handle and its first place.
    EXPECT_EQ(list.front().handle, handle);

    nm.deactivate(active);
    nm.deactivate(mobile);
    ASSERT_TRUE(settle([&] { return connections(line).isEmpty(); }));
    // With both connections over, Tether stays an entry because it was once counted.
    EXPECT_EQ(entries(line), (QStringList{QStringLiteral("Mobile"), QStringLiteral("Tether")}));
    line.setMeteredChoice({false, {}});
    // Turning following off takes the entry away at once, with no wait for the daemon.
    EXPECT_EQ(entries(line), QStringList{QStringLiteral("Mobile")});
}

// The Wi-Fi and Ethernet profiles are offered for the user's choice, by id;
// a layer without the daemon offers none and says so.
TEST_F(NetworkManagerDialUpTest, OffersTheWifiAndEthernetProfiles)
{
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    // The list starts filled, to show that a layer without a daemon empties it as well as
    // returning false.
    std::vector<LinkProfile> offered{{QStringLiteral("x"), QStringLiteral("y")}};
    EXPECT_FALSE(line.listLinkProfiles(offered));
    EXPECT_TRUE(offered.empty());

    ASSERT_TRUE(nm.start());
    const auto withUuid = [](const char* uuid) {
        NmSettings settings;
        settings[QStringLiteral("connection")][QStringLiteral("uuid")] = QString::fromLatin1(uuid);
        return settings;
    };
    nm.addProfile(QStringLiteral("ホテル"), QStringLiteral("802-11-wireless"), withUuid("u-1"));
    nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"), withUuid("u-2"));
    nm.addProfile(QStringLiteral("Dock"), QStringLiteral("802-3-ethernet"), withUuid("u-3"));
    nm.addProfile(QStringLiteral("Phone PAN"), QStringLiteral("bluetooth"), withUuid("u-4"));
    // Only Wi-Fi and Ethernet are offered, as uuid then name, sorted by name: Dock comes before
    // ホテル.
    const std::vector<LinkProfile> expected{{QStringLiteral("u-3"), QStringLiteral("Dock")},
                                            {QStringLiteral("u-1"), QStringLiteral("ホテル")}};
    EXPECT_TRUE(settle([&] { return line.listLinkProfiles(offered) && offered == expected; }))
        << offered.size();
    // Offered is not chosen: the Wi-Fi profile is not an entry yet.
    EXPECT_EQ(entries(line), QStringList{QStringLiteral("Mobile")});
    line.setMeteredChoice({true, {QStringLiteral("u-1")}});
    // Choosing its uuid makes ホテル an entry immediately.
    EXPECT_EQ(entries(line), (QStringList{QStringLiteral("Mobile"), QStringLiteral("ホテル")}));
}

// stateOf is a static mapping, checked with no bus at all.
TEST(NetworkManagerStates, MapOntoTheControllersStates)
{
    struct Case {
        unsigned active;
        unsigned device;
        std::int32_t state;
    };
    // While activating, device states below kIpConfig give 2, and kIpConfig up to 100 give 4.
    // Activated gives 8192 whatever the device says, and the other connection states give 0.
    const Case cases[] = {
        {kActivating, 0, 2},
        {kActivating, 30, 2},
        {kActivating, kPrepare, 2},
        {kActivating, 60, 2},
        {kActivating, kIpConfig, 4},
        {kActivating, 80, 4},
        {kActivating, 100, 4},
        {kActivated, 100, 8192},
        {kActivated, 0, 8192},
        {3, 110, 0},
        {4, 30, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkManagerDialUp::stateOf(c.active, c.device), c.state)
            << c.active << "/" << c.device;
}

} // namespace
