// Real traffic over a link named like pppd's, "ppp7", whose pid file names a
// stand-in pppd: what the pppd layer's counters add up to follows the
// kernel's own counters, also over the link deleted and made anew.
#include "fakes/FakeClock.h"
#include "platform/dialup/VethTraffic.h"
#include "platform/dialup/pppd/PppdDialUp.h"
#include "platform/dialup/pppd/StandIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PppdTraffic, CountedBytesMatchTheKernelsOverAResetInterface)
{
    VethTraffic traffic;
    ENTER_VETH_TRAFFIC(traffic);
    QTemporaryDir root;
    const QString peers = root.filePath(QStringLiteral("peers"));
    const QString runDir = root.filePath(QStringLiteral("run"));
    QDir().mkpath(peers);
    QDir().mkpath(runDir);

    FakeClock clock;
    PppdDialUp line(clock, {peers, {runDir}, QStringLiteral("/proc")});
    StandIn pppd({"call", QByteArrayLiteral("従量回線"), "nodetach"});
    ASSERT_TRUE(pppd.started());
    QFile pidFile(runDir + QStringLiteral("/ppp7.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::WriteOnly));
    ASSERT_GT(pidFile.write(QByteArray::number(pppd.pid()) + '\n'), 0);
    pidFile.close();

    // One controller tick: the connections are listed, then the counters read once.
    traffic.expectCountedLikeTheKernel([&]() -> std::optional<LinkCounters> {
        clock.advanceMs(500);
        std::vector<DialUpConnection> connections;
        line.enumConnections(connections);
        LinkCounters counters;
        return line.readCounters(pppd.pid(), counters) ? std::optional(counters) : std::nullopt;
    });
}

} // namespace
