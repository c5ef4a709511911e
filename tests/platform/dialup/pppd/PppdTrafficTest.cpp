// Real traffic over a link named like pppd's: two network namespaces made for
// the test, joined by a veth pair whose end on the watching side is "ppp7",
// with documentation addresses 192.0.2.1 and 192.0.2.2. A few megabytes go
// each way in UDP datagrams; what the pppd layer's counters add up to must lie
// between the kernel's own counters read just before and just after the last
// tick. Then the pair is deleted and made anew mid-connection: the counters
// start again at zero and the sum goes on without loss or double count.
#include "accounting/VolumeCounter.h"
#include "fakes/FakeClock.h"
#include "platform/dialup/pppd/PppdDialUp.h"
#include "platform/dialup/pppd/StandIn.h"
#include "support/RequiredTools.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSkip = 77;
const QByteArray kEntry = QByteArrayLiteral("従量回線");

// Runs a program and waits for it; true when it ended with 0.
bool run(const QList<QByteArray>& args)
{
    std::vector<QByteArray> storage(args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The two namespaces, removed again however the test ends.
struct Namespaces {
    QByteArray watching = "tessa-vol-a-" + QByteArray::number(::getpid());
    QByteArray far = "tessa-vol-b-" + QByteArray::number(::getpid());
    bool made = run({"ip", "netns", "add", watching}) && run({"ip", "netns", "add", far});
    ~Namespaces()
    {
        run({"ip", "netns", "del", watching});
        run({"ip", "netns", "del", far});
    }
};

// The veth pair, from inside the watching namespace.
bool makeLink(const QByteArray& far)
{
    return run({"ip", "link", "add", "ppp7", "type", "veth", "peer", "name", "peer7", "netns",
                far}) &&
           run({"ip", "addr", "add", "192.0.2.1/24", "dev", "ppp7"}) &&
           run({"ip", "link", "set", "ppp7", "up"}) &&
           run({"ip", "-n", far, "addr", "add", "192.0.2.2/24", "dev", "peer7"}) &&
           run({"ip", "-n", far, "link", "set", "peer7", "up"});
}

// Sends `bytes` in datagrams of 1400 bytes to address:9 (nobody listens there).
void sendUdp(const char* from, const char* to, int bytes)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    ::inet_pton(AF_INET, to, &target.sin_addr);
    const QByteArray datagram(1400, 'v');
    for (int sent = 0; sent < bytes; sent += datagram.size())
        ::sendto(s, datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                 reinterpret_cast<sockaddr*>(&target), sizeof target);
    ::close(s);
}

// The same from the far namespace, in a process of its own.
void sendFromFar(const QByteArray& far, int bytes)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int ns = ::open(("/run/netns/" + far).constData(), O_RDONLY | O_CLOEXEC);
        if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0)
            ::_exit(1);
        sendUdp("192.0.2.2", "192.0.2.1", bytes);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
}

std::uint64_t kernelCounter(const char* name)
{
    QFile f(QStringLiteral("/sys/class/net/ppp7/statistics/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toULongLong() : 0;
}

class Reporter {
public:
    explicit Reporter(int fd) : m_fd(fd) {}
    void say(const QByteArray& key, std::uint64_t value) const
    {
        const QByteArray text = key + '=' + QByteArray::number(value) + '\n';
        if (::write(m_fd, text.constData(), static_cast<size_t>(text.size())) < 0)
            ::_exit(3);
    }
    int skip(const char* what) const
    {
        const QByteArray text = QByteArray("skip: ") + what + ": " + std::strerror(errno) + '\n';
        if (::write(m_fd, text.constData(), static_cast<size_t>(text.size())) < 0)
            ::_exit(3);
        return kSkip;
    }

private:
    int m_fd;
};

int countInNamespace(const Reporter& out, const Namespaces& ns, const QString& peers,
                     const QString& runDir)
{
    const int watching = ::open(("/run/netns/" + ns.watching).constData(), O_RDONLY | O_CLOEXEC);
    if (watching < 0 || ::setns(watching, CLONE_NEWNET) != 0)
        return out.skip("enter the namespace");
    ::close(watching);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr))
        return out.skip("mount namespace");
    // A fresh sysfs shows this namespace's interfaces, not the machine's.
    if (::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)
        return out.skip("mount sysfs");
    if (!makeLink(ns.far))
        return out.skip("make the veth pair");

    FakeClock clock;
    PppdDialUp line(clock, {peers, {runDir}, QStringLiteral("/proc")});
    StandIn pppd({"call", kEntry, "nodetach"});
    if (!pppd.started())
        return out.skip("stand-in pppd");
    QFile pidFile(runDir + QStringLiteral("/ppp7.pid"));
    if (!pidFile.open(QIODevice::WriteOnly) ||
        pidFile.write(QByteArray::number(pppd.pid()) + '\n') < 0)
        return out.skip("pid file");
    pidFile.close();

    // One controller tick: the connections are listed, then the counters read once.
    const auto tick = [&]() -> std::optional<LinkCounters> {
        clock.advanceMs(500);
        std::vector<DialUpConnection> connections;
        line.enumConnections(connections);
        LinkCounters counters;
        return line.readCounters(pppd.pid(), counters) ? std::optional(counters) : std::nullopt;
    };
    VolumeCounter counter;
    const std::optional<LinkCounters> first = tick();
    out.say("firstRead", first.has_value());
    counter.start(first);
    const std::uint64_t baseRx = kernelCounter("rx_bytes");
    const std::uint64_t baseTx = kernelCounter("tx_bytes");
    for (int i = 0; i < 8; ++i) {
        sendUdp("192.0.2.1", "192.0.2.2", 400'000);
        sendFromFar(ns.far, 300'000);
        counter.update(tick());
    }
    out.say("rxBefore", kernelCounter("rx_bytes") - baseRx);
    out.say("txBefore", kernelCounter("tx_bytes") - baseTx);
    counter.update(tick());
    out.say("rx", counter.received());
    out.say("tx", counter.sent());
    out.say("rxAfter", kernelCounter("rx_bytes") - baseRx);
    out.say("txAfter", kernelCounter("tx_bytes") - baseTx);

    // Gone, and made anew under the same name: its counters start at zero.
    const std::uint64_t rxSoFar = counter.received();
    const std::uint64_t txSoFar = counter.sent();
    if (!run({"ip", "link", "del", "ppp7"}))
        return out.skip("delete the veth pair");
    out.say("readWhileGone", tick().has_value());
    if (!makeLink(ns.far))
        return out.skip("make the veth pair again");
    for (int i = 0; i < 4; ++i) {
        sendUdp("192.0.2.1", "192.0.2.2", 250'000);
        sendFromFar(ns.far, 200'000);
        counter.update(tick());
    }
    out.say("rxBefore2", rxSoFar + kernelCounter("rx_bytes"));
    out.say("txBefore2", txSoFar + kernelCounter("tx_bytes"));
    counter.update(tick());
    out.say("rx2", counter.received());
    out.say("tx2", counter.sent());
    out.say("rxAfter2", rxSoFar + kernelCounter("rx_bytes"));
    out.say("txAfter2", txSoFar + kernelCounter("tx_bytes"));
    return 0;
}

} // namespace

TEST(PppdTraffic, CountedBytesMatchTheKernelsOverAResetInterface)
{
    const auto skip = [](const std::string& why) {
        if (RequiredTools::underCi())
            return testing::AssertionFailure() << "CI is set and " << why;
        return testing::AssertionSuccess() << why;
    };
    if (::geteuid() != 0) {
        ASSERT_TRUE(skip("the test needs root for network namespaces"));
        GTEST_SKIP() << "needs root for network namespaces";
    }
    REQUIRE_TOOLS({QStringLiteral("ip")});
    const Namespaces ns;
    if (!ns.made) {
        ASSERT_TRUE(skip("ip netns add failed"));
        GTEST_SKIP() << "cannot make network namespaces (ip netns add failed)";
    }
    QTemporaryDir root;
    const QString peers = root.filePath(QStringLiteral("peers"));
    const QString runDir = root.filePath(QStringLiteral("run"));
    QDir().mkpath(peers);
    QDir().mkpath(runDir);

    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        ::_exit(countInNamespace(Reporter(pipeFds[1]), ns, peers, runDir));
    }
    ::close(pipeFds[1]);
    QByteArray output;
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 60'000) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, n);
    }
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkip) {
        ASSERT_TRUE(skip(output.trimmed().toStdString()));
        GTEST_SKIP() << output.trimmed().toStdString();
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.toStdString();
    QMap<QByteArray, std::uint64_t> v;
    for (const QByteArray& l : output.split('\n'))
        if (l.contains('='))
            v[l.left(l.indexOf('='))] = l.mid(l.indexOf('=') + 1).toULongLong();
    SCOPED_TRACE(output.toStdString());
    EXPECT_EQ(v["firstRead"], 1u);
    // A few megabytes really crossed the link each way.
    EXPECT_GT(v["txBefore"], 3'000'000u);
    EXPECT_GT(v["rxBefore"], 2'000'000u);
    // Within one tick of the kernel's counters.
    EXPECT_GE(v["rx"], v["rxBefore"]);
    EXPECT_LE(v["rx"], v["rxAfter"]);
    EXPECT_GE(v["tx"], v["txBefore"]);
    EXPECT_LE(v["tx"], v["txAfter"]);
    EXPECT_EQ(v["readWhileGone"], 0u);
    EXPECT_GE(v["rx2"], v["rxBefore2"]);
    EXPECT_LE(v["rx2"], v["rxAfter2"]);
    EXPECT_GE(v["tx2"], v["txBefore2"]);
    EXPECT_LE(v["tx2"], v["txAfter2"]);
    EXPECT_GT(v["tx2"], v["tx"] + 900'000u);
}
