/*
 * Drives real UDP traffic over a veth pair between two network namespaces made for the test, and
 * checks that a VolumeCounter fed by a layer's ticks agrees with the kernel's byte counters for
 * ppp7. The constructor makes the namespaces; enter() must then succeed before any traffic, as it
 * saves the thread's own namespaces and folder, joins the watching namespace with private mounts
 * and a fresh sysfs, and builds the pair. The destructor goes back only as far as m_inNet and
 * m_inMounts say was entered, then deletes both namespaces. The ip tool and the senders run in
 * forked children, which start in the thread's namespaces of the moment.
 */
#include "platform/dialup/VethTraffic.h"

#include "accounting/VolumeCounter.h"

#include <QFile>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a program and waits for it; true when it ended with 0.
bool run(const QList<QByteArray>& args)
{
    // The arguments are copied so that data() gives the writable char* execvp wants; argv must end
    // with a null pointer.
    std::vector<QByteArray> storage(args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child only stdout goes to /dev/null, so ip's errors still show; 127 marks a
        // failed exec, which the parent treats like any nonzero exit.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Also false when fork fails or the program ends by a signal.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

UniqueFd openPath(const QByteArray& path, int flags = 0)
{
    // Always read-only with close-on-exec, so these descriptors do not pass into the ip children;
    // extra flags such as O_DIRECTORY are added on top.
    return UniqueFd(::open(path.constData(), O_RDONLY | O_CLOEXEC | flags));
}

std::uint64_t kernelCounter(const char* name)
{
    QFile f(QStringLiteral("/sys/class/net/ppp7/statistics/") + QLatin1String(name));
    // A missing file, as while ppp7 does not exist, reads as 0, and so does text that is not a
    // number.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toULongLong() : 0;
}

// ppp7's counters as the watching namespace's sysfs shows them.
LinkCounters kernelCounters()
{
    LinkCounters counters;
    counters.received = kernelCounter("rx_bytes");
    counters.sent = kernelCounter("tx_bytes");
    return counters;
}

} // namespace

VethTraffic::VethTraffic()
    : m_watching("tessa-vol-a-" + QByteArray::number(::getpid())),
      m_far("tessa-vol-b-" + QByteArray::number(::getpid()))
{
    // Without root nothing is made and enter() later says why; the far namespace is tried only
    // when the first was made.
    m_made = ::geteuid() == 0 && run({"ip", "netns", "add", m_watching}) &&
             run({"ip", "netns", "add", m_far});
}

VethTraffic::~VethTraffic()
{
    // Joining a mount namespace moves the thread to its root folder.
    if (m_inMounts &&
        (::setns(m_homeMounts.get(), CLONE_NEWNS) != 0 || ::fchdir(m_homeDirectory.get()) != 0))
        ADD_FAILURE() << "cannot go back to the thread's own mounts and folder";
    // The mounts are restored before the network, the reverse of entering; the namespaces are
    // deleted even when going back failed.
    if (m_inNet && ::setns(m_homeNet.get(), CLONE_NEWNET) != 0)
        ADD_FAILURE() << "cannot go back to the thread's own network namespace";
    run({"ip", "netns", "del", m_watching});
    run({"ip", "netns", "del", m_far});
}

QString VethTraffic::failed(const char* what)
{
    return QStringLiteral("cannot %1: %2")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

QString VethTraffic::enter()
{
    // Each requirement is checked in turn and the first one missing is returned as the reason,
    // before any namespace is touched.
    if (::geteuid() != 0)
        return QStringLiteral("needs root for network namespaces");
    if (const QString absent = RequiredTools::missing({QStringLiteral("ip")}); !absent.isEmpty())
        return QStringLiteral("needs %1 (scripts/install-deps.sh installs it)").arg(absent);
    if (!m_made)
        return QStringLiteral("cannot make network namespaces (ip netns add failed)");
    // thread-self, not self, because setns changes only the calling thread, and these must name
    // this thread's own namespaces to return to.
    m_homeNet = openPath("/proc/thread-self/ns/net");
    m_homeMounts = openPath("/proc/thread-self/ns/mnt");
    m_homeDirectory = openPath(".", O_DIRECTORY);
    if (!m_homeNet.valid() || !m_homeMounts.valid() || !m_homeDirectory.valid())
        return failed("keep the thread's own namespaces");
    const UniqueFd watching = openPath("/run/netns/" + m_watching);
    if (!watching.valid() || ::setns(watching.get(), CLONE_NEWNET) != 0)
        return failed("enter the namespace");
    // Each flag is set right after its step succeeds, so that a failure further on still lets the
    // destructor undo what was already entered.
    m_inNet = true;
    // Unsharing the mount namespace also gives this thread file-system
    // attributes of its own, which setns needs on the way back.
    if (::unshare(CLONE_NEWNS) != 0)
        return failed("make a mount namespace");
    m_inMounts = true;
    // Making every mount private first keeps the sysfs mount below from spreading back to the
    // mount namespace left behind.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("make the mounts private");
    // A fresh sysfs shows this namespace's interfaces, not the machine's.
    if (::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)
        return failed("mount sysfs");
    if (!makeLink())
        return QStringLiteral("cannot make the veth pair");
    return {};
}

// ip runs in a child forked from this thread, so after enter() ppp7 is made inside the watching
// namespace and its peer is moved to m_far, where ip -n configures it.
bool VethTraffic::makeLink() const
{
    return run({"ip", "link", "add", "ppp7", "type", "veth", "peer", "name", "peer7", "netns",
                m_far}) &&
           run({"ip", "addr", "add", "192.0.2.1/24", "dev", "ppp7"}) &&
           run({"ip", "link", "set", "ppp7", "up"}) &&
           run({"ip", "-n", m_far, "addr", "add", "192.0.2.2/24", "dev", "peer7"}) &&
           run({"ip", "-n", m_far, "link", "set", "peer7", "up"});
}

bool VethTraffic::removeLink() const
{
    return run({"ip", "link", "del", "ppp7"});
}

void VethTraffic::send(const QByteArray& netns, const char* from, const char* to, int bytes)
{
    // All the child needs is made before the fork.
    const QByteArray path = "/run/netns/" + netns;
    // bytes is rounded up to whole datagrams: 400000 bytes gives 286 datagrams, 400400 bytes of
    // payload.
    const QByteArray datagram(1400, 'v');
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    ::inet_pton(AF_INET, to, &target.sin_addr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With no name the child stays in the namespace it inherits from this thread, the watching
        // one after enter().
        if (!netns.isEmpty()) {
            const int ns = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (ns < 0 || ::setns(ns, CLONE_NEWNET) != 0)
                ::_exit(1);
        }
        // Binding to the given address makes the datagrams leave from that end of the pair; a
        // failed socket or bind exits 1.
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s < 0 || ::bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
            ::_exit(1);
        for (int sent = 0; sent < bytes; sent += datagram.size())
            ::sendto(s, datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                     reinterpret_cast<const sockaddr*>(&target), sizeof target);
        ::_exit(0);
    }
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
    // Reports a failed fork or a nonzero exit without stopping the test.
    EXPECT_TRUE(pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "cannot send from " << from;
}

void VethTraffic::sendBothWays(int out, int in) const
{
    // Outbound datagrams leave from ppp7 itself; inbound ones are sent from a child that joins
    // m_far, so ppp7 counts them as received.
    send({}, "192.0.2.1", "192.0.2.2", out);
    send(m_far, "192.0.2.2", "192.0.2.1", in);
}

void VethTraffic::expectWithin(const VolumeCounter& counter, const LinkCounters& counted,
                               const Bracket& tick, const LinkCounters& kernel)
{
    // The counter's growth since counted must be at least the kernel's growth up to just before
    // the last tick and at most its growth up to just after it.
    EXPECT_GE(counter.received() - counted.received, tick.before.received - kernel.received);
    EXPECT_LE(counter.received() - counted.received, tick.after.received - kernel.received);
    EXPECT_GE(counter.sent() - counted.sent, tick.before.sent - kernel.sent);
    EXPECT_LE(counter.sent() - counted.sent, tick.after.sent - kernel.sent);
}

VethTraffic::Bracket VethTraffic::sendAndTick(VolumeCounter& counter, const Tick& tick, int rounds,
                                              int out, int in) const
{
    // Only the last tick is bracketed: what the kernel showed around it bounds all the counter can
    // have seen, while earlier ticks may catch traffic still under way.
    for (int i = 0; i < rounds; ++i) {
        sendBothWays(out, in);
        counter.update(tick());
    }
    Bracket bracket;
    bracket.before = kernelCounters();
    counter.update(tick());
    bracket.after = kernelCounters();
    return bracket;
}

void VethTraffic::expectCountedLikeTheKernel(const Tick& tick) const
{
    VolumeCounter counter;
    // The first reading is the base given to start(), so traffic before it is not counted;
    // expectWithin subtracts the same base on the kernel side.
    const std::optional<LinkCounters> first = tick();
    ASSERT_TRUE(first.has_value()) << "the first tick reads the counters";
    counter.start(first);
    // The count covers what moved since the first tick.
    const Bracket last = sendAndTick(counter, tick, 8, 400'000, 300'000);
    // 8 rounds of 286 datagrams of 1400 bytes send 3203200 bytes of payload, and 8 rounds of 215
    // bring in 2408000, which clears both floors.
    EXPECT_GT(last.before.sent - first->sent, 3'000'000u) << "a few megabytes really went out";
    EXPECT_GT(last.before.received - first->received, 2'000'000u) << "and came in";
    expectWithin(counter, {}, last, *first);

    // Gone, and made anew under the same name: its counters start at zero.
    const LinkCounters soFar{counter.received(), counter.sent(), 0};
    ASSERT_TRUE(removeLink());
    // While ppp7 is missing the tick must read nothing, and the counter is not fed this reading.
    EXPECT_FALSE(tick().has_value()) << "nothing to read while the link is gone";
    ASSERT_TRUE(makeLink());
    const Bracket anew = sendAndTick(counter, tick, 4, 250'000, 200'000);
    // 4 rounds of 179 datagrams send 1002400 bytes of payload on the new link, which clears the
    // floor of 900000.
    EXPECT_GT(anew.before.sent, 900'000u);
    expectWithin(counter, soFar, anew, {});
}
