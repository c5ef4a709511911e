/*
 * Follows NetworkManager over D-Bus and presents its connections as a dial-up service. Signals
 * subscribed in the constructor and asynchronous reads made through watch fill maps of profiles,
 * active connections, device states, names, interfaces and metered flags; follow decides which
 * active connections are counted and notes when they came up. A generation number discards answers
 * meant for a daemon that has gone, and the pending count with the kept picture bridges a restart
 * so handles shown before stay the same. Queries answer from these maps; only hangUp waits on the
 * daemon.
 */
#include "platform/dialup/nm/NetworkManagerDialUp.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <algorithm>
#include <tuple>

using NmSettings = QMap<QString, QVariantMap>;
// The a{sa{sv}} shape of GetSettings replies and of InterfacesAdded payloads.
Q_DECLARE_METATYPE(NmSettings)

namespace {

// Delay before the second whole read after the daemon appears.
constexpr int kCatchUpMs = 1000;

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kSettings = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kProfile = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kObjectManagerPath = QStringLiteral("/org/freedesktop");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// NMActiveConnectionState and NMDeviceState values.
constexpr std::uint32_t kActivating = 1;
constexpr std::uint32_t kActivated = 2;
constexpr std::uint32_t kDeviceIpConfig = 70;
// NMMetered: the user marked the link as metered (a profile's setting), or
// NetworkManager judges a device's link so (yes, or guess-yes from what the
// link announces or its kind).
constexpr int kMeteredYes = 1;
constexpr std::uint32_t kMeteredGuessYes = 3;
// A hang-up NetworkManager refused for a reason other than access rights, or
// one asked for while the daemon restarts.
constexpr std::int32_t kRefused = 668;
// How long a hang-up waits for NetworkManager's answer.
constexpr int kHangUpTimeoutMs = 3000;

// A property value may still be a D-Bus argument to unpack (as in GetAll replies) or already
// converted; both give a list of path strings.
QStringList pathList(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        value.value<QDBusArgument>() >> paths;
    else
        paths = value.value<QList<QDBusObjectPath>>();
    QStringList result;
    for (const QDBusObjectPath& path : paths)
        result.append(path.path());
    return result;
}

// Gives an empty string when the value holds no object path.
QString pathOf(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

} // namespace

QDBusConnection NetworkManagerDialUp::busFromEnvironment()
{
    // "session" selects the session bus, any other value or none the system bus.
    return qEnvironmentVariable("TESSA_NM_BUS") == u"session" ? QDBusConnection::sessionBus()
                                                              : QDBusConnection::systemBus();
}

NetworkManagerDialUp::NetworkManagerDialUp(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus),
      m_watcher(
          new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this))
{
    // Registered before any reply of this type is unpacked.
    qDBusRegisterMetaType<NmSettings>();
    // The timer behind every up and end moment kept here.
    m_sinceStart.start();
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &NetworkManagerDialUp::serviceAppeared);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &NetworkManagerDialUp::serviceVanished);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                // A restart seen as one change of owner: the old picture goes.
                if (!oldOwner.isEmpty() && !newOwner.isEmpty()) {
                    serviceVanished();
                    serviceAppeared();
                }
            });
    // Without a bus connection nothing is subscribed or read, and the daemon counts as absent.
    if (!m_bus.isConnected())
        return;
    subscribe();
    // A daemon already running is read now; otherwise serviceRegistered starts the reading later.
    if (m_bus.interface()->isServiceRegistered(kService))
        serviceAppeared();
}

NetworkManagerDialUp::~NetworkManagerDialUp() = default;

void NetworkManagerDialUp::subscribe()
{
    // Any object of the daemon: the paths of active connections and devices
    // come and go.
    m_bus.connect(kService, {}, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_bus.connect(kService, {}, kDevice, QStringLiteral("StateChanged"), this,
                  SLOT(deviceStateChanged(uint, uint, uint, QDBusMessage)));
    m_bus.connect(kService, {}, kActive, QStringLiteral("StateChanged"), this,
                  SLOT(activeStateChanged(uint, uint, QDBusMessage)));
    m_bus.connect(kService, kSettingsPath, kSettings, QStringLiteral("NewConnection"), this,
                  SLOT(profileAdded(QDBusObjectPath)));
    m_bus.connect(kService, kSettingsPath, kSettings, QStringLiteral("ConnectionRemoved"), this,
                  SLOT(profileRemoved(QDBusObjectPath)));
    m_bus.connect(kService, {}, kProfile, QStringLiteral("Updated"), this,
                  SLOT(profileUpdated(QDBusMessage)));
    // InterfacesAdded is sent from the daemon's object manager at /org/freedesktop.
    m_bus.connect(kService, kObjectManagerPath, kObjectManager, QStringLiteral("InterfacesAdded"),
                  this, SLOT(objectAdded(QDBusMessage)));
}

void NetworkManagerDialUp::watch(const QDBusPendingCall& call,
                                 std::function<void(const QDBusMessage&)> done)
{
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    // The generation when the call was made; a later clear makes the answer stale.
    const std::uint64_t generation = m_generation;
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation, done = std::move(done)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                // A stale answer is dropped without touching m_pending, which clear already set to
                // 0.
                if (generation != m_generation)
                    return;
                // Calls the answer leads to are made before this one counts
                // as answered, so the count reaches 0 only once all is read.
                done(w->reply());
                --m_pending;
                // Once the last outstanding read is done, a kept picture may be matched to the new
                // one.
                adoptIfRead();
            });
}

void NetworkManagerDialUp::serviceAppeared()
{
    // Empties the maps and raises the generation before the new daemon's reads begin.
    clear();
    m_present = true;
    readProfiles(0);
    readActive(0);
    // Signals sent in the first moments after a daemon takes its name can be
    // lost before the bus connection has learnt who owns it: one more whole
    // read a little later catches up with them.
    QTimer::singleShot(kCatchUpMs, this, [this, generation = m_generation] {
        if (generation != m_generation)
            return;
        readProfiles(0);
        readActive(0);
        // Each active connection known by then is read whole again as well.
        for (const auto& [path, active] : m_active)
            fetchActive(path);
    });
}

void NetworkManagerDialUp::readProfiles(int attempt)
{
    QDBusMessage list =
        QDBusMessage::createMethodCall(kService, kSettingsPath, kSettings, "ListConnections");
    // The list reply carries the object paths of all profiles; each is then read on its own.
    watch(m_bus.asyncCall(list), [this, attempt](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // No usable reply: tries again later, within the limit retry keeps.
            retry(attempt, &NetworkManagerDialUp::readProfiles);
            return;
        }
        for (const QString& path : pathList(reply.arguments().constFirst()))
            fetchProfile(path);
    });
}

void NetworkManagerDialUp::readActive(int attempt)
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kManagerPath, kProperties, "GetAll");
    get.setArguments({kManager});
    watch(m_bus.asyncCall(get), [this, attempt](const QDBusMessage& reply) {
        const QVariantMap properties =
            reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                ? qdbus_cast<QVariantMap>(reply.arguments().constFirst())
                : QVariantMap();
        // A reply without ActiveConnections, including an error, counts as failed.
        if (!properties.contains(QStringLiteral("ActiveConnections"))) {
            retry(attempt, &NetworkManagerDialUp::readActive);
            return;
        }
        // Startup true holds back adoptIfRead until the daemon reports it has started.
        m_starting = properties.value(QStringLiteral("Startup")).toBool();
        fetchDevices(pathList(properties.value(QStringLiteral("Devices"))));
        setActiveList(pathList(properties.value(QStringLiteral("ActiveConnections"))));
    });
}

void NetworkManagerDialUp::retry(int attempt, void (NetworkManagerDialUp::*read)(int))
{
    // At most 20 attempts 250 ms apart, so a read gives up after about five seconds.
    constexpr int kAttempts = 20;
    constexpr int kPauseMs = 250;
    // After the last attempt nothing more is asked; the pending count is not raised, so adoption
    // is not held up by it.
    if (attempt + 1 >= kAttempts)
        return;
    ++m_pending; // the daemon's picture is not read whole before the retry
    QTimer::singleShot(kPauseMs, this, [this, read, attempt, generation = m_generation] {
        if (generation != m_generation) // not for a daemon that has gone since
            return;
        (this->*read)(attempt + 1);
        --m_pending;
    });
}

void NetworkManagerDialUp::serviceVanished()
{
    // A daemon that leaves again before its picture was read whole leaves
    // the one kept from before.
    if (!m_kept)
        keepPicture();
    clear();
    m_present = false;
}

void NetworkManagerDialUp::clear()
{
    // Every callback and timer holding the old generation now returns without effect.
    ++m_generation;
    m_pending = 0;
    m_starting = false;
    // Whether the entry list needs rebuilding; entriesChanged then finds no profiles and empties
    // it.
    const bool had = !m_profiles.empty() || !m_active.empty();
    m_profiles.clear();
    m_active.clear();
    m_deviceStates.clear();
    m_deviceNames.clear();
    m_deviceInterfaces.clear();
    m_deviceMetered.clear();
    m_seenMetered.clear();
    if (had)
        entriesChanged();
}

void NetworkManagerDialUp::keepPicture()
{
    KeptPicture kept;
    kept.entries = m_entries;
    // Only connections that are counted now, that is those a caller can see, are kept.
    for (const auto& [path, active] : m_active) {
        if (!counted(active))
            continue;
        const auto name = m_deviceNames.find(active.device);
        // counted guarantees the profile is in m_profiles, so at does not throw.
        kept.connections.push_back({{m_profiles.at(active.profile).id, active.handle},
                                    stateNow(active),
                                    active.uuid,
                                    name == m_deviceNames.end() ? QString() : name->second});
    }
    m_kept = std::move(kept);
}

void NetworkManagerDialUp::adoptIfRead()
{
    // Waits until every read is answered and the daemon is past startup, so matching sees its
    // whole picture.
    if (!m_kept || m_pending > 0 || m_starting)
        return;
    std::vector<Kept>& kept = m_kept->connections;
    for (auto& [path, active] : m_active) {
        // Without a uuid a connection cannot be matched to a kept one.
        if (!counted(active) || active.uuid.isEmpty())
            continue;
        const auto name = m_deviceNames.find(active.device);
        const QString device = name == m_deviceNames.end() ? QString() : name->second;
        // A kept connection whose device was not read yet is taken to be on
        // the same one.
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) {
            return k.uuid == active.uuid && (k.device.isEmpty() || k.device == device);
        });
        // The match takes over the kept handle and is erased, so one kept connection matches at
        // most one active.
        if (same != kept.end()) {
            active.handle = same->connection.handle;
            active.shown = true; // the controller counts it already
            kept.erase(same);
        }
    }
    // Kept connections left unmatched drop out; from here on queries answer from the live maps.
    m_kept.reset();
}

void NetworkManagerDialUp::fetchProfile(const QString& path)
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, kProfile, "GetSettings");
    watch(m_bus.asyncCall(call), [this, path](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        NmSettings settings;
        // The settings arrive as a D-Bus argument to unpack into the nested map.
        reply.arguments().constFirst().value<QDBusArgument>() >> settings;
        const QVariantMap connection = settings.value(QStringLiteral("connection"));
        const QString id = connection.value(QStringLiteral("id")).toString();
        // A profile without an id is not listed, and any entry held for its path is removed.
        if (id.isEmpty()) {
            if (m_profiles.erase(path) > 0)
                entriesChanged();
            return;
        }
        const QString type = connection.value(QStringLiteral("type")).toString();
        // The third field marks Wi-Fi and wired profiles, the fourth holds listedProfile's
        // verdict.
        m_profiles[path] = {id, connection.value(QStringLiteral("uuid")).toString(),
                            type == u"802-11-wireless" || type == u"802-3-ethernet",
                            listedProfile(settings)};
        entriesChanged();
    });
}

void NetworkManagerDialUp::fetchActive(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, "GetAll");
    call.setArguments({kActive});
    watch(m_bus.asyncCall(call), [this, path](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            updateActive(path, qdbus_cast<QVariantMap>(reply.arguments().constFirst()));
    });
}

void NetworkManagerDialUp::fetchDevice(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, "GetAll");
    call.setArguments({kDevice});
    watch(m_bus.asyncCall(call), [this, path](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            updateDevice(path, qdbus_cast<QVariantMap>(reply.arguments().constFirst()));
    });
}

void NetworkManagerDialUp::fetchDevices(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Only devices whose interface name is not known yet are read.
        if (m_deviceNames.find(path) == m_deviceNames.end())
            fetchDevice(path);
    }
}

void NetworkManagerDialUp::updateDevice(const QString& path, const QVariantMap& properties)
{
    const auto state = properties.find(QStringLiteral("State"));
    if (state != properties.end()) {
        // A changed state may change counted connections and their reported state, so all are
        // followed again.
        m_deviceStates[path] = state->toUInt();
        followAll();
    }
    const auto name = properties.find(QStringLiteral("Interface"));
    if (name != properties.end())
        m_deviceNames[path] = name->toString();
    // The interface that carries the device's IP traffic: the one counted.
    const auto ipInterface = properties.find(QStringLiteral("IpInterface"));
    // Byte counters are read from this interface, which may differ from the device's own
    // Interface.
    if (ipInterface != properties.end())
        m_deviceInterfaces[path] = ipInterface->toString().toUtf8();
    const auto metered = properties.find(QStringLiteral("Metered"));
    if (metered != properties.end()) {
        // A changed metered flag may make follow mark connections as on a metered device.
        m_deviceMetered[path] = metered->toUInt();
        followAll();
    }
}

void NetworkManagerDialUp::setActiveList(const QStringList& paths)
{
    // Paths no longer listed end: an unseen connection is recorded by endUnseen, then erased.
    for (auto it = m_active.begin(); it != m_active.end();) {
        if (paths.contains(it->first)) {
            ++it;
            continue;
        }
        endUnseen(it->second);
        it = m_active.erase(it);
    }
    for (const QString& path : paths) {
        if (m_active.find(path) == m_active.end()) {
            // A new path gets a fresh handle from a counter that only grows, then is read whole.
            m_active[path].handle = ++m_lastHandle;
            fetchActive(path);
        }
    }
}

void NetworkManagerDialUp::updateActive(const QString& path, const QVariantMap& properties)
{
    const auto it = m_active.find(path);
    // Also drops signals for paths never listed.
    if (it == m_active.end())
        return; // ended before its properties arrived
    Active& active = it->second;
    if (properties.contains(QStringLiteral("State")))
        active.state = properties.value(QStringLiteral("State")).toUInt();
    if (properties.contains(QStringLiteral("Connection")))
        active.profile = pathOf(properties.value(QStringLiteral("Connection")));
    if (properties.contains(QStringLiteral("Uuid")))
        active.uuid = properties.value(QStringLiteral("Uuid")).toString();
    if (properties.contains(QStringLiteral("Devices"))) {
        const QStringList devices = pathList(properties.value(QStringLiteral("Devices")));
        // Only the first device counts; none leaves the device empty.
        active.device = devices.isEmpty() ? QString() : devices.constFirst();
        // Its state may be known from a signal already, its name only so.
        if (!active.device.isEmpty() && m_deviceNames.find(active.device) == m_deviceNames.end())
            fetchDevice(active.device);
    }
    follow(active);
}

void NetworkManagerDialUp::follow(Active& active)
{
    // Once marked on a metered device a connection stays so; marking needs following devices and
    // an activating or activated state.
    if (m_choice.followDevice && !active.onMetered &&
        (active.state == kActivating || active.state == kActivated) &&
        meteredDevice(active.device)) {
        active.onMetered = true;
        // The first metered connection of a profile adds the profile to the listed entries.
        if (m_seenMetered.insert(active.profile).second)
            entriesChanged();
    }
    // A connection no longer counted ends here, which records it if it came up unseen.
    if (!counted(active)) {
        endUnseen(active);
        return;
    }
    // The up moment is noted once, when the state first reaches kAllDevicesConnected.
    if (!active.upAt && stateNow(active) >= DialUpState::kAllDevicesConnected)
        active.upAt = m_sinceStart.elapsed();
}

void NetworkManagerDialUp::followAll()
{
    for (auto& [path, active] : m_active)
        follow(active);
}

void NetworkManagerDialUp::endUnseen(Active& active)
{
    // The moments are those the signals were read at: NetworkManager's
    // signals carry no time, and while the main thread was held they wait
    // unread, so both may be late by as long as the hold.
    const auto profile = m_profiles.find(active.profile);
    // Recorded only when it came up, readStatus never reported it up, and its profile is known;
    // clearing upAt keeps it from being recorded twice.
    if (active.upAt && !active.shown && profile != m_profiles.end())
        m_ended.push_back({profile->second.id, *active.upAt, m_sinceStart.elapsed()});
    active.upAt.reset();
}

void NetworkManagerDialUp::objectAdded(const QDBusMessage& message)
{
    // A new active connection comes with its whole picture. Read from the
    // queue after a hold, it is the only word of a connection that has ended
    // since: a question to its object would find it gone.
    const QVariantList args = message.arguments();
    // Expects an object path and a map of interfaces to properties.
    if (args.size() != 2 || args.at(1).metaType() != QMetaType::fromType<QDBusArgument>())
        return;
    NmSettings interfaces;
    args.at(1).value<QDBusArgument>() >> interfaces;
    const auto properties = interfaces.find(kActive);
    if (properties == interfaces.end())
        return;
    const QString path = args.at(0).value<QDBusObjectPath>().path();
    // try_emplace leaves a connection already known, and its handle, as it is.
    const auto [it, added] = m_active.try_emplace(path);
    if (added)
        it->second.handle = ++m_lastHandle;
    updateActive(path, *properties);
    // Read whole as well, as any connection new to the list is; what the
    // signal carried serves meanwhile.
    if (added)
        fetchActive(path);
}

void NetworkManagerDialUp::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                             const QStringList&, const QDBusMessage& message)
{
    const QString path = message.path();
    if (interface == kManager && path == kManagerPath) {
        if (changed.contains(QStringLiteral("Devices")))
            fetchDevices(pathList(changed.value(QStringLiteral("Devices"))));
        if (changed.contains(QStringLiteral("ActiveConnections")))
            setActiveList(pathList(changed.value(QStringLiteral("ActiveConnections"))));
        // Startup ending may be the last thing adoptIfRead waits for.
        if (changed.contains(QStringLiteral("Startup"))) {
            m_starting = changed.value(QStringLiteral("Startup")).toBool();
            adoptIfRead();
        }
    } else if (interface == kActive) {
        updateActive(path, changed);
    } else if (interface == kDevice) {
        updateDevice(path, changed);
    }
}

void NetworkManagerDialUp::deviceStateChanged(uint newState, uint, uint,
                                              const QDBusMessage& message)
{
    m_deviceStates[message.path()] = newState;
    followAll();
}

void NetworkManagerDialUp::activeStateChanged(uint state, uint, const QDBusMessage& message)
{
    // Passed through updateActive as a one-property change, so it takes the same path as
    // PropertiesChanged.
    updateActive(message.path(), {{QStringLiteral("State"), state}});
}

void NetworkManagerDialUp::profileAdded(const QDBusObjectPath& path)
{
    fetchProfile(path.path());
}

void NetworkManagerDialUp::profileRemoved(const QDBusObjectPath& path)
{
    // A removed profile is no longer remembered as seen on a metered device.
    m_seenMetered.erase(path.path());
    if (m_profiles.erase(path.path()) > 0)
        entriesChanged();
}

void NetworkManagerDialUp::profileUpdated(const QDBusMessage& message)
{
    fetchProfile(message.path());
}

void NetworkManagerDialUp::entriesChanged()
{
    m_entries.clear();
    for (const auto& [path, profile] : m_profiles) {
        if (listed(path, profile))
            m_entries.append(profile.id);
    }
    // Sorted so equal ids sit side by side for unique.
    std::sort(m_entries.begin(), m_entries.end());
    // Two profiles may bear one id; the list names it once.
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end()), m_entries.end());
}

bool NetworkManagerDialUp::listedProfile(const NmSettings& settings)
{
    const QVariantMap connection = settings.value(QStringLiteral("connection"));
    // The profile's own metered setting set to yes lists it whatever its type.
    if (connection.value(QStringLiteral("metered")).toInt() == kMeteredYes)
        return true;
    const QString type = connection.value(QStringLiteral("type")).toString();
    if (type == u"gsm" || type == u"cdma" || type == u"pppoe")
        return true;
    // Bluetooth profiles are listed only for the dial-up networking kind.
    return type == u"bluetooth" &&
           settings.value(QStringLiteral("bluetooth")).value(QStringLiteral("type")).toString() ==
               u"dun";
}

std::int32_t NetworkManagerDialUp::stateOf(std::uint32_t activeState, std::uint32_t deviceState)
{
    // Activated maps to connected; activating maps by device state: 70 or above gives
    // kAllDevicesConnected, 50 gives kConnectDevice; any other state gives 0.
    if (activeState == kActivated)
        return DialUpState::kConnected;
    if (activeState != kActivating)
        return 0;
    return deviceState >= kDeviceIpConfig ? DialUpState::kAllDevicesConnected
                                          : DialUpState::kConnectDevice;
}

bool NetworkManagerDialUp::chosen(const Profile& profile) const
{
    // Chosen by kind, or by its uuid being among the profiles the user picked.
    return profile.ownKind || (!profile.uuid.isEmpty() && m_choice.profiles.contains(profile.uuid));
}

bool NetworkManagerDialUp::listed(const QString& path, const Profile& profile) const
{
    // Listed when chosen, or when following devices and the profile has been seen on a metered
    // device.
    return chosen(profile) || (m_choice.followDevice && m_seenMetered.count(path) > 0);
}

bool NetworkManagerDialUp::meteredDevice(const QString& path) const
{
    const auto it = m_deviceMetered.find(path);
    // Device values 1 (yes) and 3 (guess-yes) count as metered; an unknown device does not.
    return it != m_deviceMetered.end() && (it->second == static_cast<std::uint32_t>(kMeteredYes) ||
                                           it->second == kMeteredGuessYes);
}

bool NetworkManagerDialUp::counted(const Active& active) const
{
    if (active.state != kActivating && active.state != kActivated)
        return false;
    const auto profile = m_profiles.find(active.profile);
    // Needs its profile read; a connection whose profile is unknown is never counted.
    return profile != m_profiles.end() &&
           (chosen(profile->second) || (m_choice.followDevice && active.onMetered));
}

std::int32_t NetworkManagerDialUp::stateNow(const Active& active) const
{
    const auto device = m_deviceStates.find(active.device);
    // An unknown device state counts as 0, so an activating connection then shows kConnectDevice.
    return stateOf(active.state, device == m_deviceStates.end() ? 0 : device->second);
}

const NetworkManagerDialUp::Kept* NetworkManagerDialUp::findKept(DialUpHandle handle) const
{
    // Callers reach this only while m_kept holds a picture; handle 0 never matches.
    const auto it = std::find_if(
        m_kept->connections.begin(), m_kept->connections.end(),
        [handle](const Kept& kept) { return handle != 0 && kept.connection.handle == handle; });
    return it == m_kept->connections.end() ? nullptr : &*it;
}

std::int32_t NetworkManagerDialUp::listEntries(QStringList& names)
{
    // While a picture is kept, the entries from before the restart are shown.
    names = m_kept ? m_kept->entries : m_entries;
    return DialUpCode::kSuccess;
}

std::int32_t NetworkManagerDialUp::enumConnections(std::vector<DialUpConnection>& connections)
{
    connections.clear();
    // The kept connections stand in until adoptIfRead drops the picture.
    if (m_kept) {
        for (const Kept& kept : m_kept->connections)
            connections.push_back(kept.connection);
        return DialUpCode::kSuccess;
    }
    for (const auto& [path, active] : m_active) {
        if (counted(active))
            connections.push_back({m_profiles.at(active.profile).id, active.handle});
    }
    return DialUpCode::kSuccess;
}

std::map<QString, NetworkManagerDialUp::Active>::iterator
NetworkManagerDialUp::findActive(DialUpHandle handle)
{
    return std::find_if(m_active.begin(), m_active.end(), [handle](const auto& item) {
        return handle != 0 && item.second.handle == handle;
    });
}

const NetworkManagerDialUp::Active* NetworkManagerDialUp::findCounted(DialUpHandle handle) const
{
    if (handle == 0)
        return nullptr;
    for (const auto& [path, active] : m_active) {
        // Handles are unique among active connections, so the first match decides.
        if (active.handle == handle)
            return counted(active) ? &active : nullptr;
    }
    return nullptr;
}

std::int32_t NetworkManagerDialUp::readStatus(DialUpHandle handle, DialUpStatus& status)
{
    // A kept connection reports the state it had when kept, with no error.
    if (m_kept) {
        const Kept* kept = findKept(handle);
        if (kept == nullptr)
            return DialUpCode::kInvalidHandle;
        status.state = kept->state;
        status.error = 0;
        return DialUpCode::kSuccess;
    }
    const auto it = findActive(handle);
    if (it == m_active.end() || !counted(it->second))
        return DialUpCode::kInvalidHandle;
    status.state = stateNow(it->second);
    status.error = 0;
    // Once reported up, the connection counts as shown and endUnseen will not record it.
    if (status.state >= DialUpState::kAllDevicesConnected)
        it->second.shown = true;
    return DialUpCode::kSuccess;
}

std::int32_t NetworkManagerDialUp::hangUp(DialUpHandle handle)
{
    if (m_kept) {
        // Nobody to ask: the connection's path of the returning daemon is
        // not known yet.
        if (findKept(handle) == nullptr)
            return DialUpCode::kInvalidHandle;
        // The refusal code and text are stored so errorText can explain this code.
        m_refusalCode = kRefused;
        m_refusalText = QStringLiteral("NetworkManager: restarting");
        return m_refusalCode;
    }
    const auto it = findActive(handle);
    if (it == m_active.end() || !counted(it->second))
        return DialUpCode::kInvalidHandle;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kManagerPath, kManager, "DeactivateConnection");
    call.setArguments({QVariant::fromValue(QDBusObjectPath(it->first))});
    // A user's action, not the tick: the answer is awaited so that a refusal
    // reaches the caller.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kHangUpTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return DialUpCode::kSuccess;
    const QString name = reply.errorName();
    // A connection already gone or unknown to the daemon reads as an invalid handle.
    if (name.endsWith(u".ConnectionNotActive") || name.endsWith(u".UnknownObject"))
        return DialUpCode::kInvalidHandle;
    // Access errors map to kAccessDenied; every other error to kRefused.
    m_refusalCode = name.endsWith(u".PermissionDenied") || name.endsWith(u".AccessDenied") ||
                            name.endsWith(u".NotAuthorized")
                        ? DialUpCode::kAccessDenied
                        : kRefused;
    m_refusalText = QStringLiteral("NetworkManager: ") +
                    (reply.errorMessage().isEmpty() ? name : reply.errorMessage());
    return m_refusalCode;
}

bool NetworkManagerDialUp::readCounters(DialUpHandle handle, LinkCounters& counters)
{
    const Active* active = findCounted(handle);
    if (active == nullptr)
        return false;
    const auto it = m_deviceInterfaces.find(active->device);
    // Fails when the device's IP interface is not known yet or its files cannot be read.
    return it != m_deviceInterfaces.end() && m_counterFiles.read(it->second, counters);
}

void NetworkManagerDialUp::takeEnded(std::vector<EndedConnection>& ended)
{
    ended.clear();
    const std::int64_t now = m_sinceStart.elapsed();
    // Moments become ages counted back from now: up at 10000 ms, ended at 70000 ms, now 75000 ms
    // gives 65000 and 5000.
    for (const Ended& e : m_ended)
        ended.push_back({e.entry, now - e.upAt, now - e.endedAt});
    m_ended.clear();
}

QString NetworkManagerDialUp::errorText(std::int32_t code) const
{
    // Code 0 is never taken as a refusal; other codes fall back to the shared texts.
    if (code != 0 && code == m_refusalCode)
        return m_refusalText;
    return DialUpService::errorText(code);
}

void NetworkManagerDialUp::setMeteredChoice(const MeteredChoice& choice)
{
    // An unchanged choice changes nothing.
    if (choice == m_choice)
        return;
    m_choice = choice;
    // Following first may mark metered connections and record profiles seen, which the rebuilt
    // entry list then takes in.
    followAll();
    entriesChanged();
}

bool NetworkManagerDialUp::listLinkProfiles(std::vector<LinkProfile>& profiles) const
{
    profiles.clear();
    // Without the daemon there is no profile list to offer.
    if (!m_present)
        return false;
    for (const auto& [path, profile] : m_profiles) {
        if (profile.offered && !profile.uuid.isEmpty())
            profiles.push_back({profile.uuid, profile.id});
    }
    // By id, with uuid breaking ties between profiles of one id.
    std::sort(profiles.begin(), profiles.end(), [](const LinkProfile& a, const LinkProfile& b) {
        return std::tie(a.id, a.uuid) < std::tie(b.id, b.uuid);
    });
    return true;
}
