#pragma once

#include "platform/files/UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct inotify_event;

// Tells the pppd layer whether the system changed in a way that can change its
// answers, so that it looks at /proc only then: the peers folder (inotify), a
// pid file of pppd's appearing, changing or going (inotify on the run folders),
// a network interface or address coming or going (rtnetlink), and a process
// created since the last question (the last process id the kernel handed out,
// from /proc/loadavg). Everything is read without blocking when asked: no
// thread, no event-loop dependency, two or three system calls per question.
class PppdChangeWatch {
public:
    PppdChangeWatch(const QString& procRoot, const QString& peersDir, const QStringList& runDirs);

    // Reads what arrived since the last call. True when the peer list may have
    // changed (always true while the peers folder cannot be watched).
    bool peersChanged();
    // True when an interface or address came, went or changed since the last
    // call; read by systemChanged, so asked after it.
    bool linksChanged();
    // True when the processes or pid files may have changed. New
    // processes are put to `isPppd` one by one while they are few, and again
    // at each question for kYoungMs (a shell may become pppd by exec); a larger
    // burst, a wrapped id, or a part of the watch that is not available counts
    // as a change. nowMs: the program's millisecond counter.
    bool systemChanged(std::int64_t nowMs, const std::function<bool(std::uint32_t pid)>& isPppd);

    // A pid file's coming or going in a run folder, in the order seen.
    struct PidFileEvent {
        QByteArray name;
        bool appeared = false;
    };
    // The pid-file events read since the last call. Events the kernel
    // dropped (its queue ran over) leave a gap: those before it are dropped
    // too, as a going could no longer be told from its coming.
    std::vector<PidFileEvent> takePidFileEvents();
    // Events kept for the next call at most; a burst beyond drops the oldest.
    static constexpr std::size_t kMaxPidFileEvents = 1024;

    // Process ids handed out between two questions beyond which the whole
    // process table is read instead of each new one (each costs a few
    // microseconds, most of them gone already); the most young processes
    // followed at once.
    static constexpr std::uint32_t kMaxNewProcesses = 1024;
    static constexpr std::size_t kMaxYoung = 256;
    static constexpr std::int64_t kYoungMs = 2000;
    // The last process id of a /proc/loadavg text.
    static std::optional<std::uint32_t> lastPidOf(const QByteArray& loadavg);

private:
    void drainInotify();
    void notePidFile(const inotify_event& event);
    bool drainNetlink();
    void watchPeers();
    enum class Name { Gone, Pppd, Other };
    // What the kernel calls the process: a cheap look before a full probe.
    Name nameOf(std::uint32_t pid) const;

    QByteArray m_peersDir;
    UniqueFd m_inotify;
    UniqueFd m_netlink;
    UniqueFd m_loadavg;
    UniqueFd m_proc;
    int m_peersWatch = -1;
    bool m_peersChanged = true;
    bool m_runChanged = true;
    bool m_runWatched = false;
    bool m_linksChanged = true;
    std::optional<std::uint32_t> m_lastPid;
    struct Young {
        std::uint32_t pid;
        std::int64_t bornMs;
    };
    std::vector<Young> m_young;
    std::vector<PidFileEvent> m_pidFileEvents;
};
