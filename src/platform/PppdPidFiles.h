#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

// The network interface of each pppd, from the pid files pppd writes in its run
// folder: "pppN.pid" once the unit pppN exists, and "ppp-LINKNAME.pid" from the
// start, whose second line names the interface once the modem has connected.
// The files are read as untrusted text: a pid line of digits only and an
// interface name of the kernel's form, or nothing.
class PppdPidFiles {
public:
    explicit PppdPidFiles(const QStringList& runDirs);

    // Process id → interface name, for every pid file naming an interface. When
    // two files name one process, the first folder and then the first file name
    // in sorted order win.
    std::map<std::uint32_t, QByteArray> interfaces() const;

    // One file's answer; `fileName` is its name without the folder.
    struct Record {
        std::uint32_t pid = 0;
        QByteArray interfaceName; // empty while none is known
    };
    static std::optional<Record> parse(const QByteArray& fileName, const QByteArray& contents);
    static bool validInterfaceName(const QByteArray& name);

private:
    QList<QByteArray> m_runDirs;
};
