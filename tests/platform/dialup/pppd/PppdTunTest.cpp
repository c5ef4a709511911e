/*
 * Runs the pppd layer against a real tun interface named ppp7 and checks the state it reports at
 * each look. The work runs in a child with its own network and mount namespaces. The child writes
 * one line per look into a pipe. The parent reads until the pipe closes or stays quiet for 20
 * seconds, then reaps the child and compares the whole transcript. Exit code kSkip turns the test
 * into a skip that carries the child's reason. Looks come before the pid file exists, after it is
 * written, after the interface is up, and after the hang-up.
 */
#include "fakes/FakeClock.h"
#include "platform/dialup/pppd/PppdDialUp.h"
#include "platform/dialup/pppd/StandIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit status by which the child says the test cannot run here. The parent checks for it after
// waitpid.
constexpr int kSkip = 77;
const char kInterface[] = "ppp7";
const QByteArray kEntry = QByteArrayLiteral("試験回線");

// Writes whole lines to the pipe. If a write fails, the child exits at once with 3, which the
// parent counts as a failure, not a skip.
class Reporter {
public:
    explicit Reporter(int fd) : m_fd(fd) {}
    void say(const QByteArray& line) const
    {
        const QByteArray text = line + '\n';
        if (::write(m_fd, text.constData(), static_cast<size_t>(text.size())) < 0)
            ::_exit(3);
    }
    // The text comes from errno, so skip must be called straight after the failing call.
    int skip(const char* what) const
    {
        say(QByteArray("skip: ") + what + ": " + std::strerror(errno));
        return kSkip;
    }

private:
    int m_fd;
};

ifreq request()
{
    ifreq r{};
    // Copying at most IFNAMSIZ - 1 bytes leaves the last byte of the zeroed name as its
    // terminator.
    std::strncpy(r.ifr_name, kInterface, IFNAMSIZ - 1);
    return r;
}

bool addAddressAndBringUp()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    ifreq r = request();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "192.0.2.1", &address.sin_addr); // documentation range, no traffic
    std::memcpy(&r.ifr_addr, &address, sizeof address);
    // The current flags are read so that only IFF_UP is added. The flags are set only if both
    // earlier calls succeeded.
    bool ok = ::ioctl(s, SIOCSIFADDR, &r) == 0 && ::ioctl(s, SIOCGIFFLAGS, &r) == 0;
    r.ifr_flags = static_cast<short>(r.ifr_flags | IFF_UP);
    ok = ok && ::ioctl(s, SIOCSIFFLAGS, &r) == 0;
    ::close(s);
    return ok;
}

// Runs in a child process with network and mount namespaces of its own, and
// reports what the pppd layer sees, one line per look.
int watchInNamespace(const Reporter& out, const QString& peers, const QString& run)
{
    if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0)
        return out.skip("unshare");
    // Nothing mounted here may reach the machine's own mount table.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return out.skip("private mounts");
    // A fresh sysfs shows this namespace's interfaces, not the machine's.
    if (::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)
        return out.skip("mount sysfs");
    const int tun = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (tun < 0)
        return out.skip("open /dev/net/tun");
    ifreq r = request();
    r.ifr_flags = IFF_TUN | IFF_NO_PI;
    if (::ioctl(tun, TUNSETIFF, &r) != 0)
        return out.skip("TUNSETIFF");

    FakeClock clock;
    PppdDialUp line(clock, {peers, {run}, QStringLiteral("/proc")});
    // The stand-in holds the interface: it is running while the stand-in lives.
    StandIn pppd({"call", kEntry, "nodetach"}, tun);
    ::close(tun);
    if (!pppd.started())
        return out.skip("stand-in pppd");

    // Each look moves the clock on a second so that it counts as a new tick. It prints the state
    // of the connection named kEntry, or "gone" when that connection is not listed or its status
    // cannot be read.
    const auto look = [&] {
        clock.advanceMs(1000); // a later tick
        std::vector<DialUpConnection> list;
        line.enumConnections(list);
        for (const DialUpConnection& c : list) {
            DialUpStatus status;
            if (c.entryName == QString::fromUtf8(kEntry) && line.readStatus(c.handle, status) == 0)
                return out.say(QByteArray::number(status.state));
        }
        out.say("gone");
    };
    look();
    QFile pidFile(run + QStringLiteral("/ppp7.pid"));
    if (!pidFile.open(QIODevice::WriteOnly) ||
        pidFile.write(QByteArray::number(pppd.pid()) + '\n') < 0)
        return out.skip("pid file");
    pidFile.close();
    look();
    if (!addAddressAndBringUp())
        return out.skip("configure the interface");
    look();
    // A non-zero hang-up result is written out, and so breaks the expected transcript.
    const std::int32_t code = line.hangUp(pppd.pid());
    if (code != 0)
        out.say("hang-up result " + QByteArray::number(code));
    if (pppd.receivedTerm(5000))
        out.say("SIGTERM");
    pppd.waitForExit(5000);
    look();
    return 0;
}

TEST(PppdTun, StatesFollowARealInterfaceUntilTheHangUp)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root for network and mount namespaces";
    if (::access("/dev/net/tun", R_OK | W_OK) != 0)
        GTEST_SKIP() << "needs /dev/net/tun";
    QTemporaryDir root;
    const QString peers = root.filePath(QStringLiteral("peers"));
    const QString run = root.filePath(QStringLiteral("run"));
    QDir().mkpath(peers);
    QDir().mkpath(run);

    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        ::_exit(watchInNamespace(Reporter(pipeFds[1]), peers, run));
    }
    ::close(pipeFds[1]);
    QByteArray output;
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Twenty seconds of silence ends the wait even if the child hangs with the pipe open.
        if (::poll(&p, 1, 20'000) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, n);
    }
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL); // in case it hangs; it has normally ended already
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the child's own kSkip code becomes a skip. A crash or the kill above is a failure.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkip)
        GTEST_SKIP() << output.trimmed().toStdString();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.toStdString();
    EXPECT_EQ(output.toStdString(), "2\n4\n8192\nSIGTERM\ngone\n");
}

} // namespace
