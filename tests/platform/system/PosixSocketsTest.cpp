/*
 * Checks PosixSockets, a socket service that counts start-ups and clean-ups, gives the host name
 * and resolves names, with its system calls replaced by scripted sources. The pure chooseAddresses
 * rule comes first as a table: a lookup that answers only with loopback addresses is replaced by
 * the addresses of interfaces that are up, point-to-point ones first. The remaining tests drive
 * the object through startup before any other call. They show that each call fails with
 * NotInitialised before startup, and that errno and getaddrinfo failures map onto the service's
 * error numbers.
 */
#include "platform/system/PosixSockets.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <netdb.h>

namespace {

// Packs four octets, first octet first, into the four-byte form that both the interface list and
// the resolver answers use.
QByteArray address(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    const char bytes[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                          static_cast<char>(d)};
    return QByteArray(bytes, 4);
}

using Interface = PosixSockets::Interface;

// The three flags mark, as the cases below use them, an interface as up, as loopback and as
// point-to-point: lo is up and loopback, the ppp links are up and point-to-point, and wlan0 is
// down.
Interface lo()
{
    return {"lo", address(127, 0, 0, 1), true, true, false};
}
Interface eth0()
{
    return {"eth0", address(192, 168, 1, 5), true, false, false};
}
Interface ppp0()
{
    return {"ppp0", address(10, 64, 1, 2), true, false, true};
}
Interface ppp1()
{
    return {"ppp1", address(10, 64, 9, 9), true, false, true};
}
Interface wlanDown()
{
    return {"wlan0", address(172, 16, 0, 3), false, false, false};
}

// A system whose host name and resolution the test gives.
PosixSockets::Sources scripted(QList<QByteArray> resolved, QList<Interface> interfaces,
                               int hostError = 0, int lookupError = 0)
{
    PosixSockets::Sources s;
    // Reports hostError when it is set; otherwise writes the fixed name dialhost and succeeds.
    s.hostName = [hostError](char* buffer, int size) {
        if (hostError != 0)
            return hostError;
        std::strncpy(buffer, "dialhost", static_cast<size_t>(size));
        return 0;
    };
    // The error is written through the out-parameter on success too, so a caller sees zero
    // whenever the lookup answers.
    s.lookup = [resolved, lookupError](const QByteArray&,
                                       int& error) -> std::optional<QList<QByteArray>> {
        error = lookupError;
        if (lookupError != 0)
            return std::nullopt;
        return resolved;
    };
    s.interfaces = [interfaces] { return interfaces; };
    return s;
}

} // namespace

TEST(PosixSocketsChoice, LoopbackAnswerGivesWayToInterfacesPointToPointFirst)
{
    const auto loop = QList<QByteArray>{address(127, 0, 1, 1)};
    const struct {
        const char* name;
        QList<QByteArray> resolved;
        QList<Interface> interfaces;
        QList<QByteArray> expected;
    } cases[] = {
        {"routable answer stays",
         {address(192, 168, 1, 5)},
         {lo(), ppp0()},
         {address(192, 168, 1, 5)}},
        {"links before others, in system order",
         loop,
         {lo(), eth0(), ppp0(), wlanDown(), ppp1()},
         {address(10, 64, 1, 2), address(10, 64, 9, 9), address(192, 168, 1, 5)}},
        {"only loopback up keeps the answer", loop, {lo(), wlanDown()}, loop},
        {"several loopback answers",
         {address(127, 0, 0, 1), address(127, 0, 1, 1)},
         {lo(), eth0()},
         {address(192, 168, 1, 5)}},
        {"an address on two interfaces once",
         loop,
         {eth0(), {"eth1", address(192, 168, 1, 5), true, false, false}},
         {address(192, 168, 1, 5)}},
        {"loopback address on an ordinary interface is skipped",
         loop,
         {{"dummy0", address(127, 0, 0, 2), true, false, false}, ppp0()},
         {address(10, 64, 1, 2)}},
    };
    // A non-loopback answer stays as given. When every answer lies in 127/8, interfaces that are
    // up take over, point-to-point ones first and each group in the order listed. A down
    // interface, one flagged loopback, or one whose address lies in 127/8 is left out, and an
    // address on two interfaces appears once. With nothing left, the loopback answer is kept.
    for (const auto& c : cases)
        EXPECT_EQ(PosixSockets::chooseAddresses(c.resolved, c.interfaces), c.expected) << c.name;
}

TEST(PosixSockets, ResolutionFallsBackToInterfaces)
{
    PosixSockets sockets(scripted({address(127, 0, 1, 1)}, {lo(), eth0(), ppp0()}));
    SocketService::StartupData data;
    // 257 is 0x0101, the version later checked in data.version; 0x0001 is refused in a test below.
    ASSERT_EQ(sockets.startup(257, data), 0);
    const auto found = sockets.resolve("dialhost");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (QList<QByteArray>{address(10, 64, 1, 2), address(192, 168, 1, 5)}));
}

TEST(PosixSockets, NothingWorksBeforeStartUp)
{
    PosixSockets sockets(scripted({address(10, 0, 0, 1)}, {}));
    QByteArray buffer;
    // No startup has run, so each call refuses: -1 with lastError NotInitialised, and resolve
    // gives no value.
    EXPECT_EQ(sockets.gethostname(buffer, 256), -1);
    EXPECT_EQ(sockets.lastError(), SocketService::NotInitialised);
    EXPECT_FALSE(sockets.resolve("dialhost").has_value());
    EXPECT_EQ(sockets.cleanup(), -1);
    EXPECT_EQ(sockets.lastError(), SocketService::NotInitialised);
}

TEST(PosixSockets, StartUpsAndCleanUpsAreCounted)
{
    PosixSockets sockets(scripted({}, {}));
    SocketService::StartupData data;
    EXPECT_EQ(sockets.startup(257, data), 0);
    EXPECT_EQ(data.version, 0x0101);
    EXPECT_GE(data.maxSockets, 1);
    // A second startup also succeeds and is counted, so two cleanups succeed and the third finds
    // the count at zero.
    EXPECT_EQ(sockets.startup(257, data), 0);
    EXPECT_EQ(sockets.cleanup(), 0);
    EXPECT_EQ(sockets.cleanup(), 0);
    EXPECT_EQ(sockets.cleanup(), -1);
}

TEST(PosixSockets, VersionBelowOneOneIsRefused)
{
    PosixSockets sockets(scripted({}, {}));
    SocketService::StartupData data;
    EXPECT_EQ(sockets.startup(0x0001, data), SocketService::VersionNotSupported);
    EXPECT_EQ(sockets.cleanup(), -1) << "a refused start-up is not counted";
}

TEST(PosixSockets, FailuresCarryTheClassicNumbers)
{
    const struct {
        int hostErrno;
        int lookupEai;
        int expected;
    } cases[] = {
        {ENAMETOOLONG, 0, SocketService::Fault}, {EFAULT, 0, SocketService::Fault},
        {EAGAIN, 0, SocketService::InProgress},  {ENETDOWN, 0, SocketService::NetworkDown},
        {EPERM, 0, SocketService::NoRecovery},   {0, EAI_NONAME, SocketService::HostNotFound},
        {0, EAI_AGAIN, SocketService::TryAgain}, {0, EAI_FAIL, SocketService::NoRecovery},
    };
    for (const auto& c : cases) {
        // Each case scripts exactly one failure: a non-zero hostErrno fails the host name source,
        // a non-zero lookupEai fails the lookup, and only the matching call is made.
        PosixSockets sockets(scripted({address(10, 0, 0, 1)}, {}, c.hostErrno, c.lookupEai));
        SocketService::StartupData data;
        sockets.startup(257, data);
        QByteArray buffer;
        if (c.hostErrno != 0)
            EXPECT_EQ(sockets.gethostname(buffer, 256), -1);
        else
            EXPECT_FALSE(sockets.resolve("dialhost").has_value());
        EXPECT_EQ(sockets.lastError(), c.expected) << c.hostErrno << " " << c.lookupEai;
    }
}

TEST(PosixSockets, HostNameThatFillsTheBufferIsEnded)
{
    PosixSockets::Sources s = scripted({}, {});
    // This source fills every byte of the buffer and leaves no terminator.
    s.hostName = [](char* buffer, int size) {
        std::memset(buffer, 'a', static_cast<size_t>(size));
        return 0;
    };
    PosixSockets sockets(s);
    SocketService::StartupData data;
    sockets.startup(257, data);
    QByteArray buffer;
    // gethostname still succeeds, with a 16-byte buffer whose last byte is NUL, so the name is cut
    // to 15 characters.
    ASSERT_EQ(sockets.gethostname(buffer, 16), 0);
    EXPECT_EQ(buffer.size(), 16);
    EXPECT_EQ(buffer.at(15), '\0');
}

TEST(PosixSockets, SystemGivesAHostName)
{
    // Built with no sources, this object reaches the real system; only a non-empty name is
    // required.
    PosixSockets sockets;
    SocketService::StartupData data;
    ASSERT_EQ(sockets.startup(257, data), 0);
    QByteArray buffer;
    ASSERT_EQ(sockets.gethostname(buffer, 256), 0);
    EXPECT_NE(buffer.at(0), '\0');
    EXPECT_EQ(sockets.cleanup(), 0);
}
