/*
 * Answers the dial-up service's questions for pppd. The phone book comes from the peers folder.
 * Connections come from a cached list of pppd processes. Their states come from pid files and the
 * interface table, and hang-up sends SIGTERM. Every question about connections goes through
 * snapshot(), which reuses the last look for kSnapshotMs. Otherwise it asks PppdChangeWatch
 * whether /proc must be read whole, whether the known processes should be probed again, or whether
 * only their states need reading. Each look hands the pid-file events to m_passing, and readStatus
 * marks the interfaces it reports, so the later going of their pid files is not reported as a
 * connection nobody saw.
 */
#include "platform/dialup/pppd/PppdDialUp.h"

#include "platform/Clock.h"
#include "platform/files/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Whether the process read now is still the one seen before: the same entry
// and the same start, so a pid handed on to another process does not count.
bool stillTheSame(const std::optional<PppdProcess>& now, const PppdProcess& before)
{
    // A process that could not be read never counts as the same; pid 4321 handed to a new pppd of
    // the same entry fails on its later startTime.
    return now && now->entry == before.entry && now->startTime == before.startTime;
}

// Names in the peers folder that are no peers a user made: editor and package
// manager leftovers, and names with control characters.
bool listedPeer(const QString& name)
{
    // For example "isp~" and "isp.dpkg-old" are left out, and the next line leaves out a name
    // holding a tab or newline.
    if (name.endsWith(u'~') || name.contains(QStringLiteral(".dpkg-")))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// A process descriptor: signals sent through it reach that process or none.
UniqueFd openPidFd(std::uint32_t pid)
{
#ifdef SYS_pidfd_open
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)));
#else
    return UniqueFd();
#endif
}

std::int32_t codeOfErrno(int error)
{
    // Any error other than EPERM, such as the process having ended after the check, is reported as
    // an invalid handle.
    return error == EPERM ? DialUpCode::kAccessDenied : DialUpCode::kInvalidHandle;
}

} // namespace

PppdDialUp::Paths PppdDialUp::Paths::defaults()
{
    return {QStringLiteral("/etc/ppp/peers"),
            {QStringLiteral("/run"), QStringLiteral("/run/pppd")},
            QStringLiteral("/proc")};
}

PppdDialUp::Paths PppdDialUp::Paths::fromEnvironment()
{
    Paths paths = defaults();
    // An unset or empty variable keeps the default; TESSA_PPP_RUN of "/a::/b" gives two folders,
    // and one of only colons gives none.
    const QString peers = qEnvironmentVariable("TESSA_PPP_PEERS");
    if (!peers.isEmpty())
        paths.peersDir = peers;
    const QString run = qEnvironmentVariable("TESSA_PPP_RUN");
    if (!run.isEmpty())
        paths.runDirs = run.split(u':', Qt::SkipEmptyParts);
    return paths;
}

// The user id decides which processes count as this user's; m_pidFiles is declared before
// m_processes, so it is built when handed over.
PppdDialUp::PppdDialUp(Clock& clock, const Paths& paths)
    : m_clock(clock), m_peersDir(paths.peersDir), m_pidFiles(paths.runDirs),
      m_processes(paths.procRoot, paths.peersDir, m_pidFiles, ::getuid()),
      m_changes(paths.procRoot, paths.peersDir, paths.runDirs)
{
}

std::int32_t PppdDialUp::listEntries(QStringList& names)
{
    // While nothing changed, the list and result of the last listing are returned unchanged.
    if (m_changes.peersChanged()) {
        m_peers.clear();
        const QDir dir(m_peersDir);
        // A missing folder gives an empty list together with kCannotOpenPhonebook.
        m_peersResult = dir.exists() ? DialUpCode::kSuccess : DialUpCode::kCannotOpenPhonebook;
        const QStringList files =
            m_peersResult == DialUpCode::kSuccess
                ? dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)
                : QStringList();
        for (const QString& name : files) {
            if (listedPeer(name))
                m_peers.append(name);
        }
        // The folder is listed unsorted, so the order is made here.
        std::sort(m_peers.begin(), m_peers.end());
    }
    names = m_peers;
    return m_peersResult;
}

std::int32_t PppdDialUp::enumConnections(std::vector<DialUpConnection>& connections)
{
    connections.clear();
    for (const Connection& connection : snapshot())
        connections.push_back({connection.process.entry, connection.process.pid});
    return DialUpCode::kSuccess;
}

std::int32_t PppdDialUp::readStatus(DialUpHandle handle, DialUpStatus& status)
{
    const Connection* connection = find(handle);
    if (connection == nullptr)
        return DialUpCode::kInvalidHandle;
    status = connection->status;
    // Marking the interface shown means its pid file's going later ends a connection seen, not one
    // that passed unseen.
    if (status.state >= DialUpState::kAllDevicesConnected && !connection->interfaceName.isEmpty())
        m_passing.shown(connection->interfaceName);
    return DialUpCode::kSuccess;
}

std::int32_t PppdDialUp::hangUp(DialUpHandle handle)
{
    const Connection* connection = find(handle);
    if (connection == nullptr)
        return DialUpCode::kInvalidHandle;
    // A copy, as the pointer refers into m_snapshot, which the next look may rebuild.
    const PppdProcess expected = connection->process;
    // The line changes now: the next question reads /proc afresh.
    m_snapshotAt.reset();
    // With no m_scannedAt, the next snapshot counts a rescan as due.
    m_scannedAt.reset();
    return signalTerm(expected);
}

bool PppdDialUp::readCounters(DialUpHandle handle, LinkCounters& counters)
{
    const Connection* connection = find(handle);
    if (connection == nullptr || connection->interfaceName.isEmpty())
        return false;
    return m_counterFiles.read(connection->interfaceName, counters);
}

void PppdDialUp::takeEnded(std::vector<EndedConnection>& ended)
{
    m_passing.take(ended, m_clock.tickMs());
}

std::int32_t PppdDialUp::signalTerm(const PppdProcess& expected)
{
    // The process is held first and checked after, so the id cannot pass to
    // another process between the check and the signal.
    const UniqueFd pidFd = openPidFd(expected.pid);
    // probe applies the accept rules again, so a gone, replaced or no longer accepted process gets
    // no signal.
    if (!stillTheSame(m_processes.probe(expected.pid), expected))
        return DialUpCode::kInvalidHandle;
#ifdef SYS_pidfd_send_signal
    // A descriptor that could not be opened is negative, and the plain kill below is used instead.
    if (pidFd.get() >= 0) {
        if (::syscall(SYS_pidfd_send_signal, pidFd.get(), SIGTERM, nullptr, 0) == 0)
            return DialUpCode::kSuccess;
        return codeOfErrno(errno);
    }
#endif
    // Kernels without process descriptors: the check above is the guard.
    if (::kill(static_cast<pid_t>(expected.pid), SIGTERM) == 0)
        return DialUpCode::kSuccess;
    return codeOfErrno(errno);
}

const PppdDialUp::Connection* PppdDialUp::find(DialUpHandle handle)
{
    // pidOf and the pid-file parser both reject 0, so no connection has it.
    if (handle == 0)
        return nullptr;
    const std::vector<Connection>& connections = snapshot();
    const auto it = std::find_if(connections.begin(), connections.end(),
                                 [handle](const auto& c) { return c.process.pid == handle; });
    return it == connections.end() ? nullptr : &*it;
}

const std::vector<PppdDialUp::Connection>& PppdDialUp::snapshot()
{
    const std::int64_t now = m_clock.tickMs();
    // Last look at 1000 and now 1150: the cached list serves. A clock that went back forces a new
    // look.
    if (m_snapshotAt && now >= *m_snapshotAt && now - *m_snapshotAt < kSnapshotMs)
        return m_snapshot;
    m_snapshotAt = now;
    // Due when never scanned, when the clock went back, or once kSafetyScanMs has passed.
    const bool due = !m_scannedAt || now < *m_scannedAt || now - *m_scannedAt >= kSafetyScanMs;
    bool changed = m_changes.systemChanged(
        now, [this](std::uint32_t pid) { return m_processes.probe(pid).has_value(); });
    // m_peers is the list of the last listEntries, so a passing link gets a name only when it is
    // one of those peers.
    m_passing.look(m_changes.takePidFileEvents(), m_peers, now);
    // Rechecked at 10000: nothing is probed at 14000, but at 15000 each known process is probed
    // again. m_recheckedAt starting at 0 lets the first quiet look probe at once.
    if (!changed && (now < m_recheckedAt || now - m_recheckedAt >= kRecheckMs)) {
        m_recheckedAt = now;
        changed = !knownStillThere();
    }
    // Read after systemChanged, which drains the link events.
    const bool links = m_changes.linksChanged();
    if (due || changed)
        rescan();
    else if (links && !m_snapshot.empty())
        readStates(); // an interface changed: the same processes, new states
    return m_snapshot;
}

bool PppdDialUp::knownStillThere() const
{
    // An empty snapshot counts as still there.
    return std::all_of(m_snapshot.begin(), m_snapshot.end(), [this](const Connection& c) {
        return stillTheSame(m_processes.probe(c.process.pid), c.process);
    });
}

void PppdDialUp::rescan()
{
    // snapshot sets m_snapshotAt before calling rescan, so the dereference below holds.
    m_scannedAt = m_snapshotAt;
    m_recheckedAt = *m_snapshotAt;
    m_snapshot.clear();
    std::vector<PppdProcess> processes = m_processes.scan();
    if (processes.empty())
        return; // no pid files or interfaces to read while idle
    for (PppdProcess& process : processes)
        m_snapshot.push_back({std::move(process), {}, {}});
    readStates();
}

void PppdDialUp::readStates()
{
    // The pid files are read once for all connections.
    const std::map<std::uint32_t, QByteArray> interfaceOf = m_pidFiles.interfaces();
    if (std::optional<NetInterfaceTable> table = NetInterfaceTable::read())
        m_interfaces = std::move(table);
    for (Connection& connection : m_snapshot) {
        const auto it = interfaceOf.find(connection.process.pid);
        // A pid no longer named by any pid file loses its interface, and its state falls back to
        // dialling.
        connection.interfaceName = it == interfaceOf.end() ? QByteArray() : it->second;
        connection.status.state =
            stateOf(connection.interfaceName, m_interfaces ? &*m_interfaces : nullptr);
    }
}

std::int32_t PppdDialUp::stateOf(const QByteArray& interfaceName, const NetInterfaceTable* table)
{
    const NetInterfaceTable::Interface* item =
        interfaceName.isEmpty() || table == nullptr ? nullptr : table->find(interfaceName);
    // No interface: dialling. An interface that is not up, not running or without IPv4: link
    // established. All three: connected.
    if (item == nullptr)
        return DialUpState::kConnectDevice;
    if (item->up && item->running && item->ipv4)
        return DialUpState::kConnected;
    return DialUpState::kAllDevicesConnected;
}
