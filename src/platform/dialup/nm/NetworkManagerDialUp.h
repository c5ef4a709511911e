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
#include <set>

class QDBusMessage;
class QDBusObjectPath;
class QDBusPendingCall;
class QDBusServiceWatcher;

// The dial-up service of a desktop whose connections NetworkManager makes.
// Phone book: the saved profiles of the dial-up kinds (mobile broadband "gsm"
// and "cdma", DSL "pppoe", Bluetooth dial-up "bluetooth" of type "dun"), every
// profile marked metered, the profiles the user chose (MeteredChoice, by
// uuid), and, while the user lets NetworkManager judge, every profile seen
// active on a device NetworkManager judges metered (its Metered property yes
// or guess-yes: a phone's hotspot, a modem), by their id, sorted. Such a
// profile stays in the list once seen, for as long as it exists and the
// daemon is not restarted: the controller refills its list of entries only
// when their number changes, so entries that come and go with their
// connections could swap unseen; and it is a link the user has used.
// Connections: the active connections of the profiles listed by kind, mark
// or choice, and, while the user lets NetworkManager judge, the active
// connection of any profile from the moment its device is judged metered to
// its end (NetworkManager may judge only once the link is up, from what it
// announces; a judgement taken back during the connection does not cut it in
// two). Each has a handle of this layer's own that stands for the active
// connection's object path. State: dialling (2) while the connection
// activates and its device has not reached the IP configuration stage, link
// established (4) from then on, connected (8192) once activated. Hang-up:
// DeactivateConnection. Counters: those of the device's IP interface (its
// IpInterface property, learned with the device and from its changes).
//
// The Wi-Fi and Ethernet profiles ("802-11-wireless", "802-3-ethernet") are
// the ones offered for the user's choice (listLinkProfiles).
//
// The picture is kept from NetworkManager's signals alone (property changes,
// among them the devices' Metered and the manager's list of devices, device
// and connection state changes, the profile list's signals, the daemon's name
// changing owner); every device is read when it appears, so that its Metered
// is known before a connection on it. The questions of a tick read the picture
// and make no call on the bus. Without NetworkManager on the bus from the
// start it lists nothing and waits for it to appear. Main thread only.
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
    void setMeteredChoice(const MeteredChoice& choice) override;
    bool listLinkProfiles(std::vector<LinkProfile>& profiles) const override;

    // Whether a profile's settings (a{sa{sv}}) make it a phone-book entry by
    // themselves.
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
    struct Profile {
        QString id;
        QString uuid;
        bool offered = false; // a Wi-Fi or Ethernet profile
        bool ownKind = false; // listed by its settings
    };
    struct Active {
        QString profile;
        std::uint32_t state = 0;
        QString device;
        DialUpHandle handle = 0;
        QString uuid;
        // When it was first seen up (on m_sinceStart), while it is.
        std::optional<std::int64_t> upAt;
        bool shown = false;     // an answer of readStatus showed it up
        bool onMetered = false; // seen up on a device judged metered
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
    void fetchDevices(const QStringList& paths); // those not known yet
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
    // Whether the profile is counted by its settings or the user's choice.
    bool chosen(const Profile& profile) const;
    bool listed(const QString& path, const Profile& profile) const;
    bool meteredDevice(const QString& path) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    // Bumped when the daemon goes or comes: answers to earlier calls are dropped.
    std::uint64_t m_generation = 0;
    std::map<QString, Profile> m_profiles; // object path → profile, those with an id
    std::map<QString, Active> m_active;    // object path → what is known of it
    std::map<QString, std::uint32_t> m_deviceStates;
    std::map<QString, QString> m_deviceNames; // object path → interface name
    // Calls and retries of this generation not yet answered.
    int m_pending = 0;
    bool m_starting = false; // the daemon says it is still starting up
    std::optional<KeptPicture> m_kept;
    std::map<QString, QByteArray> m_deviceInterfaces; // device path → IpInterface
    std::map<QString, std::uint32_t> m_deviceMetered; // device path → NMMetered
    std::set<QString> m_seenMetered;                  // profile paths seen up on a metered device
    MeteredChoice m_choice;
    bool m_present = false; // the daemon owns its name
    InterfaceCounterFiles m_counterFiles;
    QStringList m_entries;
    QElapsedTimer m_sinceStart;
    std::vector<Ended> m_ended;
    DialUpHandle m_lastHandle = 0;
    std::int32_t m_refusalCode = 0;
    QString m_refusalText;
};
