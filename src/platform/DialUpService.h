#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The handle of an active connection; 0 is no connection.
using DialUpHandle = std::uint32_t;

// Result and error codes of the dial-up service (those of the remote-access
// service the program was first written for, so stored texts and scripts keep
// their meaning).
namespace DialUpCode {
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kAccessDenied = 5;
inline constexpr std::int32_t kInvalidHandle = 6;
inline constexpr std::int32_t kPending = 600;
inline constexpr std::int32_t kCannotOpenPhonebook = 621;
} // namespace DialUpCode

// Connection states used by the layers of this program (the full table is the
// status text table of Ras_).
namespace DialUpState {
inline constexpr std::int32_t kConnectDevice = 2;
inline constexpr std::int32_t kAllDevicesConnected = 4;
inline constexpr std::int32_t kConnected = 8192;
inline constexpr std::int32_t kDisconnected = 8193;
} // namespace DialUpState

struct DialUpConnection {
    QString entryName;
    DialUpHandle handle = 0;
};

// The byte counters of a connection's own network interface.
struct LinkCounters {
    std::uint64_t received = 0; // bytes, as the kernel counts them on the interface
    std::uint64_t sent = 0;
    // The kernel's index of the interface read; another index under the same
    // connection is an interface made anew, whose counters began at zero.
    // 0 when not known.
    std::uint32_t link = 0;
};

// A connection that came up and ended between two questions of the
// controller, so that no answer of readStatus ever showed it up: a layer whose
// changes queue as events (bus signals, file events) finds it in the queue when
// the main thread was held (a peer, a slow disk, a debugger, SIGSTOP). Its
// moments are those at which the layer received the events, as milliseconds
// before the call that hands it over; the events carry no time of their own.
struct EndedConnection {
    QString entryName; // empty when the layer cannot tell whose it was
    std::int64_t upMsAgo = 0;
    std::int64_t endedMsAgo = 0;
};

// A NetworkManager profile a user may count as metered by choice: a Wi-Fi or
// an Ethernet one (a hotel's Wi-Fi billed by the day, a phone's tethering that
// does not announce itself). Kept by uuid; the id is for display.
struct LinkProfile {
    QString uuid;
    QString id;
    bool operator==(const LinkProfile&) const = default;
};

// Which connections a layer counts besides its own kinds: those on a device
// the system itself judges metered, and those of the profiles chosen by uuid.
struct MeteredChoice {
    bool followDevice = true;
    QStringList profiles; // uuids
    bool operator==(const MeteredChoice&) const = default;
};

struct DialUpStatus {
    std::int32_t state = 0;
    std::int32_t error = 0; // 0, kPending, or another code with a message text
};

// The dial-up (remote-access) service: the phone book's entries and the active
// connections. It never dials.
//
// Cost: the monitor asks about every listed entry at every half-second tick,
// each time enumerating the connections and reading one status, and lists the
// entries about once a second while idle. A layer answers from what it already
// holds and does work only when something changed: PppdDialUp reads /proc and
// the peers folder only when its change watch saw something (and at a slow
// safety interval), taking one snapshot for a short time on the program's Clock
// so that a tick costs one look however many entries are listed; its own
// hang-up drops the snapshot. NetworkManagerDialUp keeps its picture from
// NetworkManager's signals and makes no call on the bus for a question. The
// controller therefore needs no refresh call and stale answers cannot outlive
// the change that made them stale by more than a tick.
class DialUpService {
public:
    virtual ~DialUpService() = default;

    // Replaces `names` with the phone-book entries in listing order. Returns 0
    // or an error code (the list then holds what could be read, maybe nothing).
    virtual std::int32_t listEntries(QStringList& names) = 0;
    // Replaces `connections` with every active connection, however many
    // (reusing the vector's storage). Returns 0 or an error code.
    virtual std::int32_t enumConnections(std::vector<DialUpConnection>& connections) = 0;
    // Reads the status of a connection; kInvalidHandle when the handle is 0,
    // unknown or its connection has ended.
    virtual std::int32_t readStatus(DialUpHandle handle, DialUpStatus& status) = 0;
    // Hangs the connection up; kInvalidHandle when there is no such connection.
    virtual std::int32_t hangUp(DialUpHandle handle) = 0;
    // Reads the counters of the connection's interface. False when the
    // connection's interface is unknown or cannot be read (the default). At
    // most one call per tick, and only while the connection is up.
    virtual bool readCounters(DialUpHandle handle, LinkCounters& counters);
    // Moves the connections that began and ended unseen since the last call
    // into `ended` (replacing what it held), the earliest first. None by
    // default: a layer that only samples the present cannot know of them.
    virtual void takeEnded(std::vector<EndedConnection>& ended);
    // The message text of an error code (empty for 0).
    virtual QString errorText(std::int32_t code) const;

    // Takes the user's choice of metered links; it applies to the entries and
    // connections from the next question on. Ignored by a layer that has no
    // such links (the default).
    virtual void setMeteredChoice(const MeteredChoice& choice);
    // Replaces `profiles` with the profiles that may be chosen, sorted by id.
    // False, with none, when the layer has no such profiles or cannot reach
    // the service that keeps them now (the default). Answered from what the
    // layer holds: no call on a bus.
    virtual bool listLinkProfiles(std::vector<LinkProfile>& profiles) const;
};
