#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "fakes/FakeClock.h"
#include "monitor/Ras_.h"
#include "support/MockNetworkManager.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using NmSettings = QMap<QString, QVariantMap>;

// NMActiveConnectionState and NMDeviceState values.
constexpr unsigned kActivating = 1;
constexpr unsigned kActivated = 2;
constexpr unsigned kPrepare = 40;
constexpr unsigned kIpConfig = 70;
constexpr unsigned kDeviceActivated = 100;

class NetworkManagerDialUpTest : public ::testing::Test {
public:
    void SetUp() override { REQUIRE_MOCK_NETWORK_MANAGER(); }

    // Lets the layer take in the signals until the condition holds.
    static bool settle(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, 10000);
    }

    static QStringList entries(DialUpService& line)
    {
        QStringList names;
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
            parts << QStringLiteral("%1=%2").arg(c.entryName).arg(code == 0 ? status.state : -code);
        }
        return parts.join(u' ');
    }

    MockNetworkManager nm;
    FakeClock clock;
};

TEST_F(NetworkManagerDialUpTest, ListsTheDialUpKindsAndMeteredProfilesOnly)
{
    ASSERT_TRUE(nm.start());
    NmSettings dun;
    dun[QStringLiteral("bluetooth")][QStringLiteral("type")] = QStringLiteral("dun");
    NmSettings panu;
    panu[QStringLiteral("bluetooth")][QStringLiteral("type")] = QStringLiteral("panu");
    NmSettings metered;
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
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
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
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    const QString modem = nm.addDevice(QStringLiteral("ttyUSB0"), kPrepare);
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("Mobile")}; }));
    Ras_ ras(line, clock);
    std::int32_t state = 0;
    QString text;
    double lag = -1;
    EXPECT_FALSE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));

    const QString active = nm.activate(profile, QStringLiteral("7"), kActivating);
    nm.setActiveDevice(active, modem);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=2"; }))
        << connections(line).toStdString();
    EXPECT_FALSE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
    EXPECT_EQ(state, 2);

    clock.advanceMs(6000);
    nm.setDeviceState(modem, kIpConfig);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=4"; }))
        << connections(line).toStdString();
    EXPECT_TRUE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
    EXPECT_EQ(state, 4);
    EXPECT_DOUBLE_EQ(lag, 3000.0);

    nm.setDeviceState(modem, kDeviceActivated);
    nm.setActiveState(active, kActivated);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }));
    lag = -1;
    EXPECT_TRUE(ras.SeekEnumConns(QStringLiteral("Mobile"), state, text, lag));
    EXPECT_EQ(state, 8192);
    EXPECT_EQ(lag, -1) << "the lag is given once";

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

    nm.refuseDeactivation(QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied"),
                          QStringLiteral("Not authorized to deactivate connections"));
    const std::int32_t refused = line.hangUp(handle);
    EXPECT_EQ(refused, DialUpCode::kAccessDenied);
    EXPECT_EQ(line.errorText(refused),
              QStringLiteral("NetworkManager: Not authorized to deactivate connections"));
    EXPECT_EQ(nm.deactivationCalls(), QStringList{active});
    EXPECT_EQ(connections(line), QStringLiteral("DSL=8192"));

    nm.refuseDeactivation(QStringLiteral("org.freedesktop.NetworkManager.Failed"),
                          QStringLiteral("device busy"));
    const std::int32_t failed = line.hangUp(handle);
    EXPECT_NE(failed, DialUpCode::kSuccess);
    EXPECT_EQ(line.errorText(failed), QStringLiteral("NetworkManager: device busy"));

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
    Ras_ ras(line, clock);
    std::int32_t state = 0;
    QString text;
    double lag = 0;
    ASSERT_TRUE(ras.SeekEnumConns(QStringLiteral("DSL"), state, text, lag));
    EXPECT_EQ(ras.HangUp(), DialUpCode::kSuccess);
    EXPECT_EQ(nm.deactivationCalls(), QStringList{active});
    EXPECT_TRUE(settle([&] { return connections(line).isEmpty(); }));
}

TEST_F(NetworkManagerDialUpTest, TheDaemonAppearsLaterAndVanishesDuringAConnection)
{
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    EXPECT_TRUE(entries(line).isEmpty());
    EXPECT_TRUE(connections(line).isEmpty());

    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    nm.activate(profile, QStringLiteral("1"), kActivated);
    ASSERT_TRUE(settle([&] { return connections(line) == u"Mobile=8192"; }))
        << connections(line).toStdString();
    EXPECT_EQ(entries(line), QStringList{QStringLiteral("Mobile")});

    nm.stop();
    EXPECT_TRUE(settle([&] { return connections(line).isEmpty() && entries(line).isEmpty(); }));

    // A restarted daemon is read afresh.
    ASSERT_TRUE(nm.start());
    nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    EXPECT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("DSL")}; }));
}

TEST_F(NetworkManagerDialUpTest, ProfilesAddedRenamedOrRemovedWhileRunning)
{
    ASSERT_TRUE(nm.start());
    const QString mobile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    ASSERT_TRUE(settle([&] { return entries(line) == QStringList{QStringLiteral("Mobile")}; }));

    const QString dsl = nm.addProfile(QStringLiteral("DSL"), QStringLiteral("pppoe"));
    EXPECT_TRUE(settle([&] {
        return entries(line) == QStringList{QStringLiteral("DSL"), QStringLiteral("Mobile")};
    }));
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
    ASSERT_TRUE(settle(readable));
    EXPECT_NE(counters.link, 0u);

    nm.setDeviceInterface(modem, QStringLiteral("tessa-none0")); // no such interface
    EXPECT_TRUE(settle([&] { return !readable(); }));
    nm.setDeviceInterface(modem, QStringLiteral("lo"));
    EXPECT_TRUE(settle(readable));
    EXPECT_FALSE(line.readCounters(handle + 1, counters)); // no such connection
    nm.deactivate(active);
    EXPECT_TRUE(settle([&] { return !readable(); }));
}

TEST(NetworkManagerStates, MapOntoTheControllersStates)
{
    struct Case {
        unsigned active;
        unsigned device;
        std::int32_t state;
    };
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
