// Real traffic through a mock NetworkManager's modem device whose IP interface
// is "ppp7", one end of a veth pair between namespaces made for the test:
// what the NetworkManager layer's counters add up to follows the kernel's own
// counters, also over the interface deleted and made anew mid-connection.
#include "platform/dialup/VethTraffic.h"
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "support/MockNetworkManager.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// NMActiveConnectionState and NMDeviceState values.
constexpr unsigned kActivated = 2;
constexpr unsigned kDeviceActivated = 100;

TEST(NetworkManagerTraffic, CountedBytesMatchTheKernelsOverAResetInterface)
{
    REQUIRE_MOCK_NETWORK_MANAGER();
    // The daemon starts from outside the namespaces: the session bus's socket
    // may be an abstract one, which belongs to one network namespace. This
    // process's bus connection is made before too and keeps working from
    // within, as only this thread moves and the socket stays where it was.
    MockNetworkManager nm;
    ASSERT_TRUE(nm.start());
    const QString profile = nm.addProfile(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    const QString modem = nm.addDevice(QStringLiteral("ttyUSB0"), kDeviceActivated);
    NetworkManagerDialUp line(QDBusConnection::sessionBus());
    VethTraffic traffic;
    ENTER_VETH_TRAFFIC(traffic);

    // The modem's PPP link comes up as the connection activates.
    const QString active = nm.activate(profile, QStringLiteral("7"), kActivated);
    nm.setActiveDevice(active, modem);
    nm.setDeviceInterface(modem, QStringLiteral("ppp7"));
    // One controller tick: events in, the connections listed, the counters read once.
    const auto tick = [&]() -> std::optional<LinkCounters> {
        QCoreApplication::processEvents();
        std::vector<DialUpConnection> connections;
        line.enumConnections(connections);
        LinkCounters counters;
        if (connections.size() == 1 && line.readCounters(connections.front().handle, counters))
            return counters;
        return std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tick().has_value(); }, 10000))
        << "the layer learns the connection and its device's interface";
    traffic.expectCountedLikeTheKernel(tick);
}

} // namespace
