#pragma once

#include "platform/DialUpService.h"
#include "platform/dialup/InterfaceCounterFiles.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <optional>

class QDBusMessage;
class QDBusObjectPath;
class QDBusPendingCall;
class QDBusServiceWatcher;

// The dial-up service of a desktop whose connections NetworkManager makes.
// Phone book: the saved profiles of the dial-up kinds (mobile broadband "gsm"
// and "cdma", DSL "pppoe", Bluetooth dial-up "bluetooth" of type "dun") and
// every profile marked metered, by their id, sorted. Connections: the active
// connections of those profiles, with a handle of this layer's own that stands
// for the active connection's object path. State: dialling (2) while the
// connection activates and its device has not reached the IP configuration
// stage, link established (4) from then on, connected (8192) once activated.
// Hang-up: DeactivateConnection. Counters: those of the device's IP interface
// (its IpInterface property, learned with the device and from its changes).
//
// The picture is kept from NetworkManager's signals alone (property changes,
// device and connection state changes, the profile list's signals, the
// daemon's name changing owner); the questions of a tick read it and make no
// call on the bus. Without NetworkManager on the bus from the start it lists
// nothing and waits for it to appear. Main thread only.
//
// A restart of the daemon is not a hang-up. When it leaves the bus, the
// entries and connections last seen are kept and answered as they were (a
// hang-up of one is refused meanwhile). When it is back, its picture is read
// whole, waiting out its start-up (the manager's Startup property); then a
// connection of the same profile (uuid) on the same device (interface name;
// any, when the kept one's was not read yet) is the kept one and keeps its
// handle, so the controller sees one unbroken connection. A kept connection
// with no such match ends at that first whole answer: the controller cannot
// be told of an end in the past, so the time the daemon was away is counted
// to it, up to that answer.
//
// Signals queue on the bus while the main thread is held, and are read in
// their order afterwards; a connection that came up and ended meanwhile is
// gone from NetworkManager by then, so its whole life is taken from the queue
// (the object manager's InterfacesAdded carries a new active connection's
// profile and state) and handed to the controller by takeEnded, unless an
// answer of readStatus already showed it up.
class NetworkManagerDialUp final : public QObject, public DialUpService {
    Q_OBJECT
public:
    // The system bus, or the session bus when TESSA_NM_BUS is "session".
    static QDBusConnection busFromEnvironment();

    explicit NetworkManagerDialUp(const QDBusConnection& bus, QObject* parent = nullptr);
    ~NetworkManagerDialUp() override;

    std::int32_t listEntries(QStringList& names) override;
    std::int32_t enumConnections(std::vector<DialUpConnection>& connections) override;
    std::int32_t readStatus(DialUpHandle handle, DialUpStatus& status) override;
    std::int32_t hangUp(DialUpHandle handle) override;
    bool readCounters(DialUpHandle handle, LinkCounters& counters) override;
    void takeEnded(std::vector<EndedConnection>& ended) override;
    QString errorText(std::int32_t code) const override;

    // Whether a profile's settings (a{sa{sv}}) make it a phone-book entry.
    static bool listedProfile(const QMap<QString, QVariantMap>& settings);
    // The controller's state for an active connection's and its device's
    // states (device 0: none known).
    static std::int32_t stateOf(std::uint32_t activeState, std::uint32_t deviceState);

private slots:
    void serviceAppeared();
    void serviceVanished();
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated, const QDBusMessage& message);
    void deviceStateChanged(uint newState, uint oldState, uint reason, const QDBusMessage& message);
    void activeStateChanged(uint state, uint reason, const QDBusMessage& message);
    void profileAdded(const QDBusObjectPath& path);
    void profileRemoved(const QDBusObjectPath& path);
    void profileUpdated(const QDBusMessage& message);
    void objectAdded(const QDBusMessage& message);

private:
    struct Active {
        QString profile;
        std::uint32_t state = 0;
        QString device;
        DialUpHandle handle = 0;
        QString uuid;
        // When it was first seen up (on m_sinceStart), while it is.
        std::optional<std::int64_t> upAt;
        bool shown = false; // an answer of readStatus showed it up
    };
    // One that came up and ended unseen, its moments on m_sinceStart.
    struct Ended {
        QString entry;
        std::int64_t upAt = 0;
        std::int64_t endedAt = 0;
    };
    // A connection counted when the daemon went away.
    struct Kept {
        DialUpConnection connection;
        std::int32_t state = 0;
        QString uuid;
        QString device; // interface name
    };
    // What the ticks were told before the daemon went away.
    struct KeptPicture {
        QStringList entries;
        std::vector<Kept> connections;
    };

    void subscribe();
    void clear();
    void keepPicture();
    // Once the returned daemon's picture is read whole, the kept connections
    // found again hand on their handles and the kept picture goes.
    void adoptIfRead();
    // The profile list and the active connections, read when the daemon
    // appears. A daemon may own its name a moment before its objects answer,
    // so a failed read is tried again a few times.
    void readProfiles(int attempt);
    void readActive(int attempt);
    void retry(int attempt, void (NetworkManagerDialUp::*read)(int));
    void watch(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done);
    void fetchProfile(const QString& path);
    void fetchActive(const QString& path);
    void fetchDevice(const QString& path);
    void updateDevice(const QString& path, const QVariantMap& properties);
    void setActiveList(const QStringList& paths);
    void updateActive(const QString& path, const QVariantMap& properties);
    void entriesChanged();
    // Notes when a connection comes up, and queues it when it ends unseen.
    void follow(Active& active);
    void followAll();
    void endUnseen(Active& active);
    std::map<QString, Active>::iterator findActive(DialUpHandle handle);
    const Active* findCounted(DialUpHandle handle) const;
    const Kept* findKept(DialUpHandle handle) const; // only while a picture is kept
    std::int32_t stateNow(const Active& active) const;
    bool counted(const Active& active) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    // Bumped when the daemon goes or comes: answers to earlier calls are dropped.
    std::uint64_t m_generation = 0;
    std::map<QString, QString> m_profiles; // object path → id, listed profiles only
    std::map<QString, Active> m_active;    // object path → what is known of it
    std::map<QString, std::uint32_t> m_deviceStates;
    std::map<QString, QString> m_deviceNames; // object path → interface name
    // Calls and retries of this generation not yet answered.
    int m_pending = 0;
    bool m_starting = false; // the daemon says it is still starting up
    std::optional<KeptPicture> m_kept;
    std::map<QString, QByteArray> m_deviceInterfaces; // device path → IpInterface
    InterfaceCounterFiles m_counterFiles;
    QStringList m_entries;
    QElapsedTimer m_sinceStart;
    std::vector<Ended> m_ended;
    DialUpHandle m_lastHandle = 0;
    std::int32_t m_refusalCode = 0;
    QString m_refusalText;
};
