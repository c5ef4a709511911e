/*
 * Tells a poller whether pppd's state may have changed since its last question, so it can skip a
 * full scan when nothing did. It draws on three sources: inotify watches on the peers folder and
 * on the run folders where pid files live, a route netlink socket for link and IPv4 address
 * events, and the last-pid field of /proc's loadavg together with each new process's comm. Kernel
 * events are read only when a question is asked, and each question clears its own flag. A source
 * that cannot be opened, or that loses events, makes its question answer yes. linksChanged reports
 * only what systemChanged's netlink drain found, so systemChanged must be asked first.
 */
#include "platform/dialup/pppd/PppdChangeWatch.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <linux/if_arp.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// The self events let drainInotify notice that the peers watch is gone, so peersChanged can add it
// again.
constexpr std::uint32_t kPeersEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// IN_CLOSE_WRITE catches a pid file being rewritten; it sets m_runChanged but is not recorded as a
// pid-file event.
constexpr std::uint32_t kRunEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;

// pppd's pid files: "pppN.pid" and "ppp-LINKNAME.pid".
bool pidFileName(const char* name)
{
    const QByteArray n(name);
    return n.startsWith("ppp") && n.endsWith(".pid");
}

// Interface events that can change a pppd's state. Ethernet and wireless
// cards (the wireless ones report often) and the loopback are no pppd's.
bool relevantNetlink(const nlmsghdr* header)
{
    // Address events always count, and any other message type that is not a link event is ignored.
    if (header->nlmsg_type != RTM_NEWLINK && header->nlmsg_type != RTM_DELLINK)
        return header->nlmsg_type == RTM_NEWADDR || header->nlmsg_type == RTM_DELADDR;
    // A link message too short to hold an ifinfomsg counts as relevant rather than being read past
    // its end.
    if (header->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg)))
        return true;
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    // A ppp interface has its own ARP type and passes. Wireless cards report as Ethernet, so their
    // frequent messages are dropped here.
    return info->ifi_type != ARPHRD_ETHER && info->ifi_type != ARPHRD_LOOPBACK;
}

} // namespace

// Each descriptor is opened on its own; one that fails stays invalid, and the question it feeds
// then always answers yes.
PppdChangeWatch::PppdChangeWatch(const QString& procRoot, const QString& peersDir,
                                 const QStringList& runDirs)
    : m_peersDir(QFile::encodeName(peersDir)), m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      m_netlink(::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE)),
      m_loadavg(::open(QFile::encodeName(procRoot + QStringLiteral("/loadavg")).constData(),
                       O_RDONLY | O_CLOEXEC)),
      m_proc(::open(QFile::encodeName(procRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_netlink.valid()) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
        // If the bind fails the socket is closed, so linksChanged answers yes on every call
        // instead of never seeing events.
        if (::bind(m_netlink.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            m_netlink.close();
    }
    // Without inotify no watches are set, and systemChanged then reports a change every time.
    if (!m_inotify.valid())
        return;
    watchPeers();
    // With no run folders given, systemChanged always answers yes.
    m_runWatched = !runDirs.isEmpty();
    for (const QString& dir : runDirs) {
        // A run folder that does not exist yet is watched through the scans
        // of the safety interval only; "/run/pppd" appears with the first pppd.
        if (::inotify_add_watch(m_inotify.get(), QFile::encodeName(dir).constData(), kRunEvents) <
                0 &&
            errno != ENOENT)
            m_runWatched = false;
    }
}

void PppdChangeWatch::watchPeers()
{
    // This returns -1 when the folder is missing; peersChanged tries again on its next call.
    m_peersWatch = ::inotify_add_watch(m_inotify.get(), m_peersDir.constData(), kPeersEvents);
}

void PppdChangeWatch::drainInotify()
{
    if (!m_inotify.valid())
        return;
    // The alignment lets the buffer be cast to inotify_event. Each event takes
    // sizeof(inotify_event) plus its name length.
    alignas(inotify_event) std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t n = ::read(m_inotify.get(), buffer.data(), buffer.size());
        if (n <= 0) {
            // An unexpected read error may have lost events, so both flags are set to force scans.
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_peersChanged = m_runChanged = true;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // After an overflow, events are lost and the recorded pid-file list is incomplete, so
            // it is dropped and both flags are set.
            if (event->mask & IN_Q_OVERFLOW) {
                m_peersChanged = m_runChanged = true;
                m_pidFileEvents.clear();
            } else if (event->wd == m_peersWatch) {
                m_peersChanged = true;
                // IN_IGNORED arrives when the kernel removes the watch; setting -1 makes
                // peersChanged add it again.
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    m_peersWatch = -1;
            } else if (event->len > 0 && pidFileName(event->name)) {
                m_runChanged = true;
                notePidFile(*event);
            }
        }
    }
}

void PppdChangeWatch::notePidFile(const inotify_event& event)
{
    const bool appeared = (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0;
    if (!appeared && (event.mask & (IN_DELETE | IN_MOVED_FROM)) == 0)
        return; // a rewrite
    // At most kMaxPidFileEvents are kept; the oldest is dropped first.
    if (m_pidFileEvents.size() >= kMaxPidFileEvents)
        m_pidFileEvents.erase(m_pidFileEvents.begin());
    m_pidFileEvents.push_back({QByteArray(event.name), appeared});
}

std::vector<PppdChangeWatch::PidFileEvent> PppdChangeWatch::takePidFileEvents()
{
    // Draining first includes events still waiting in the kernel; the exchange leaves the list
    // empty.
    drainInotify();
    return std::exchange(m_pidFileEvents, {});
}

bool PppdChangeWatch::drainNetlink()
{
    if (!m_netlink.valid())
        return true;
    bool changed = false;
    alignas(nlmsghdr) std::array<char, 8192> buffer;
    for (;;) {
        const ssize_t n = ::recv(m_netlink.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // ENOBUFS: events were lost while nobody asked.
            return changed || errno != EAGAIN;
        }
        if (n == 0)
            return changed;
        // NLMSG_OK and NLMSG_NEXT count down this value. The loop does not stop at the first
        // relevant message, so the whole queue is emptied.
        auto remaining = static_cast<unsigned int>(n);
        for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining)) {
            if (relevantNetlink(header))
                changed = true;
        }
    }
}

bool PppdChangeWatch::linksChanged()
{
    const bool changed = m_linksChanged || !m_netlink.valid();
    m_linksChanged = false;
    return changed;
}

bool PppdChangeWatch::peersChanged()
{
    drainInotify();
    // Without a watch (the folder is missing, or went), every question lists
    // it; the first one with a watch again lists it too.
    const bool changed = m_peersChanged || m_peersWatch < 0;
    // The watch is added again here, so a recreated folder is watched from now on.
    if (m_peersWatch < 0 && m_inotify.valid())
        watchPeers();
    m_peersChanged = false;
    return changed;
}

bool PppdChangeWatch::systemChanged(std::int64_t nowMs,
                                    const std::function<bool(std::uint32_t pid)>& isPppd)
{
    drainInotify();
    m_linksChanged = drainNetlink() || m_linksChanged;
    bool changed = m_runChanged || !m_runWatched || !m_inotify.valid();
    m_runChanged = false;

    // Those that were young at the last question and may have run pppd since;
    // most have ended already. Only a process named pppd is probed in full.
    std::erase_if(m_young, [this, nowMs, &changed, &isPppd](const Young& y) {
        // Processes older than kYoungMs are dropped; one that starts pppd after that is no longer
        // caught here.
        if (nowMs - y.bornMs > kYoungMs)
            return true;
        const Name name = nameOf(y.pid);
        // Once a change is known a full scan follows anyway, so no further probing is done.
        if (name == Name::Pppd && !changed)
            changed = isPppd(y.pid);
        // Live processes stay on the list, because one may still exec pppd later and change its
        // comm.
        return name == Name::Gone;
    });

    std::array<char, 128> text{};
    const ssize_t n =
        m_loadavg.valid() ? ::pread(m_loadavg.get(), text.data(), text.size() - 1, 0) : -1;
    const std::optional<std::uint32_t> last =
        n > 0 ? lastPidOf(QByteArray(text.data(), n)) : std::nullopt;
    // A full scan is forced when the pid cannot be read, on the first question, when the pid
    // counter wrapped, or when too many pids are new. Example: last 1000 after 990 probes pids 991
    // to 1000.
    if (!last || !m_lastPid || *last < *m_lastPid || *last - *m_lastPid > kMaxNewProcesses) {
        changed = true;
    } else {
        for (std::uint32_t pid = *m_lastPid + 1; pid <= *last; ++pid) {
            const Name name = nameOf(pid);
            if (name == Name::Gone)
                continue; // a short-lived one
            if (name == Name::Pppd && !changed)
                changed = isPppd(pid);
            m_young.push_back({pid, nowMs});
        }
    }
    m_lastPid = last;
    // When too many young processes are being followed, the watch gives up on them and asks for a
    // full scan.
    if (m_young.size() > kMaxYoung) {
        m_young.clear();
        changed = true;
    }
    // The full scan covers every process, so no young one needs following any more.
    if (changed)
        m_young.clear(); // the whole table is read now
    return changed;
}

PppdChangeWatch::Name PppdChangeWatch::nameOf(std::uint32_t pid) const
{
    if (!m_proc.valid())
        return Name::Gone;
    const QByteArray path = QByteArray::number(pid) + "/comm";
    const UniqueFd fd(::openat(m_proc.get(), path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return Name::Gone;
    std::array<char, 16> comm{};
    const ssize_t n = ::read(fd.get(), comm.data(), comm.size());
    // Only an exact "pppd\n" of five bytes counts as pppd; any other readable name is Other.
    return n == 5 && QByteArrayView(comm.data(), 5) == "pppd\n" ? Name::Pppd : Name::Other;
}

std::optional<std::uint32_t> PppdChangeWatch::lastPidOf(const QByteArray& loadavg)
{
    // The fields look like "0.12 0.30 0.25 2/345 6789", where the fifth is the last pid created:
    // 6789. A zero or unparsable pid gives nullopt.
    const QList<QByteArray> fields = loadavg.trimmed().split(' ');
    if (fields.size() != 5)
        return std::nullopt;
    bool ok = false;
    const std::uint32_t pid = fields.at(4).toUInt(&ok);
    return ok && pid > 0 ? std::optional<std::uint32_t>(pid) : std::nullopt;
}
