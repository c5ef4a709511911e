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

// Finds the running pppd processes that dial a phone-book entry, through the
// process file system. Everything read there is another program's data: it is
// parsed with bounds and only compared, never run or passed on.
class PppdProcessTable {
public:
    // procRoot: normally "/proc"; peersDir: the peer files' folder.
    PppdProcessTable(const QString& procRoot, const QString& peersDir);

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

private:
    std::optional<PppdProcess> probeAt(int procFd, std::uint32_t pid) const;

    QByteArray m_procRoot;
    QString m_peersDir;
};
