#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct PppdProcess {
    std::uint32_t pid = 0;
    QString entry;
    // Start time since boot in clock ticks: tells a process apart from a later
    // one that was given the same id.
    std::uint64_t startTime = 0;
};

class PppdPidFiles;

// Finds the running pppd processes that dial a phone-book entry, through the
// process file system. Everything read there is another program's data: it is
// parsed with bounds and only compared, never run or passed on.
//
// Any local user can start a program named pppd with "call NAME". Only the
// processes of this user and of root count; one of another user counts only
// when a pid file of root names it (pppd itself wrote it), so nobody can hide
// the user's connection behind one that never connects, or pose as it.
class PppdProcessTable {
public:
    // procRoot: normally "/proc"; peersDir: the peer files' folder; pidFiles:
    // the pid files that vouch for other users' processes; user: this user's id.
    PppdProcessTable(const QString& procRoot, const QString& peersDir, const PppdPidFiles& pidFiles,
                     std::uint32_t user);

    // Every such pppd, by ascending id.
    std::vector<PppdProcess> scan() const;
    // The same test for one process, read afresh.
    std::optional<PppdProcess> probe(std::uint32_t pid) const;

    // The entry a pppd command line (argv) dials: the peer named by "call", or
    // the peer file given with "file" when it lies in the peers folder. Empty
    // when it dials none, or when NetworkManager started it (its "ipparam" is
    // one of NetworkManager's object paths): those are not the user's entries.
    static QString entryOf(const QList<QByteArray>& args, const QString& peersDir);
    // Field 22 of /proc/PID/stat; nullopt when the text does not parse.
    static std::optional<std::uint64_t> startTimeOf(const QByteArray& stat);
    // The real user id of the "Uid:" line of /proc/PID/status; nullopt when none parses.
    static std::optional<std::uint32_t> ownerOf(const QByteArray& status);

private:
    // A pppd of the entry, whoever runs it (foreign: neither this user nor root).
    std::optional<PppdProcess> probeAt(int procFd, std::uint32_t pid, bool& foreign) const;
    std::optional<PppdProcess> accepted(int procFd, std::uint32_t pid) const;

    QByteArray m_procRoot;
    QString m_peersDir;
    const PppdPidFiles& m_pidFiles;
    std::uint32_t m_user;
};
