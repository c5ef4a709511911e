#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

// The network interface of each pppd, from the pid files pppd writes in its run
// folder: "pppN.pid" once the unit pppN exists, and "ppp-LINKNAME.pid" from the
// start, whose second line names the interface once the modem has connected.
// The files are read as untrusted text: a pid line of digits only and an
// interface name of the kernel's form, or nothing.
class PppdPidFiles {
public:
    // rootUid: the owner whose pid files vouch for a process (the system's root).
    explicit PppdPidFiles(const QStringList& runDirs, std::uint32_t rootUid = 0);

    // Process id → interface name, for every pid file naming an interface. When
    // two files name one process, the first folder and then the first file name
    // in sorted order win.
    std::map<std::uint32_t, QByteArray> interfaces() const;
    // The processes that a pid file of root names: pppd wrote it, so the
    // process is a pppd the system runs, whoever started it.
    std::set<std::uint32_t> vouchedFor() const;

    // One file's answer; `fileName` is its name without the folder.
    struct Record {
        std::uint32_t pid = 0;
        QByteArray interfaceName; // empty while none is known
    };
    static std::optional<Record> parse(const QByteArray& fileName, const QByteArray& contents);
    static bool validInterfaceName(const QByteArray& name);

private:
    // Calls visit(record, owner of the file) for every readable pid file, in order.
    void forEach(const std::function<void(const Record&, std::uint32_t)>& visit) const;

    QList<QByteArray> m_runDirs;
    std::uint32_t m_rootUid;
};
