#pragma once

#include "platform/DialUpService.h"
#include "platform/dialup/InterfaceCounterFiles.h"
#include "platform/dialup/NetInterfaceTable.h"
#include "platform/dialup/pppd/PppdChangeWatch.h"
#include "platform/dialup/pppd/PppdPassingLinks.h"
#include "platform/dialup/pppd/PppdPidFiles.h"
#include "platform/dialup/pppd/PppdProcessTable.h"

#include <optional>

class Clock;

// The dial-up service of a Linux machine that dials with pppd ("pon NAME").
// Phone book: the peer files of the peers folder, sorted by name. Connections:
// the running pppd processes that call a peer (NetworkManager's own left out,
// and another user's unless a pid file of root vouches for it), with the
// process id as handle. State: dialling (2) while pppd has no
// interface, link established (4) once the interface exists, connected (8192)
// when it is up and running with an IPv4 address. Hang-up: SIGTERM, as poff sends.
// Counters: those of the pppd's own interface (pppN), from its statistics files.
//
// /proc is read whole only when PppdChangeWatch saw a new pppd or a pid file
// change, and once per safety interval besides; an interface or address change
// re-reads the states of the pppds known; the peers folder is listed only when
// it changed. A connection that came and went between two looks (the program
// held meanwhile) is told of by its pid file's events: PppdPassingLinks.
class PppdDialUp final : public DialUpService {
public:
    struct Paths {
        QString peersDir;
        QStringList runDirs;
        QString procRoot;

        // /etc/ppp/peers, /run and /run/pppd (newer pppd), /proc.
        static Paths defaults();
        // The defaults, with TESSA_PPP_PEERS (a folder) and TESSA_PPP_RUN
        // (folders separated by ':') in their place when set.
        static Paths fromEnvironment();
    };

    // How long one look at /proc serves: longer than a tick's questions take,
    // shorter than the half-second between ticks.
    static constexpr std::int64_t kSnapshotMs = 200;
    // A pppd that dies while dialling leaves no pid file and no interface to
    // go: the processes of the connections known are looked at again this often.
    static constexpr std::int64_t kRecheckMs = 5000;
    // However quiet the system, the whole of /proc is read again after this
    // long, as a last resort for a change no watch saw.
    static constexpr std::int64_t kSafetyScanMs = 900000;

    PppdDialUp(Clock& clock, const Paths& paths);

    std::int32_t listEntries(QStringList& names) override;
    std::int32_t enumConnections(std::vector<DialUpConnection>& connections) override;
    std::int32_t readStatus(DialUpHandle handle, DialUpStatus& status) override;
    std::int32_t hangUp(DialUpHandle handle) override;
    bool readCounters(DialUpHandle handle, LinkCounters& counters) override;
    void takeEnded(std::vector<EndedConnection>& ended) override;

    // The state of a pppd from its interface (empty name: none known yet).
    static std::int32_t stateOf(const QByteArray& interfaceName, const NetInterfaceTable* table);

private:
    struct Connection {
        PppdProcess process;
        DialUpStatus status;
        QByteArray interfaceName; // empty while none is known
    };
    const std::vector<Connection>& snapshot();
    void rescan();
    void readStates();
    bool knownStillThere() const;
    const Connection* find(DialUpHandle handle);
    std::int32_t signalTerm(const PppdProcess& expected);

    Clock& m_clock;
    QString m_peersDir;
    PppdPidFiles m_pidFiles;
    PppdProcessTable m_processes;
    PppdChangeWatch m_changes;
    PppdPassingLinks m_passing;
    QStringList m_peers;
    std::int32_t m_peersResult = DialUpCode::kSuccess;
    std::vector<Connection> m_snapshot;
    std::optional<std::int64_t> m_snapshotAt; // the last look, rescan or not
    std::optional<std::int64_t> m_scannedAt;  // the last read of /proc
    std::int64_t m_recheckedAt = 0;
    // The last interface list read; kept when a later read fails, so a passing
    // failure does not make a connected line look like it is dialling again.
    std::optional<NetInterfaceTable> m_interfaces;
    InterfaceCounterFiles m_counterFiles;
};
