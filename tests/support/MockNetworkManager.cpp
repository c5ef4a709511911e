/*
 * Runs python-dbusmock as a fake NetworkManager on the session bus and drives it over D-Bus for
 * tests. start turns its parameters into JSON, either "{}" for the stock networkmanager template
 * or a preset for the build-named template, and launch spawns the Python process, which logs calls
 * to calls.log in m_dir, then waits until the service name is on the bus. Every later helper goes
 * through call, a blocking method call with a ten-second timeout, either to the standard
 * Properties interface or to the mock's own control interface. State changes set the property and
 * then emit the matching StateChanged signal. stop ends the process, and the destructor calls it.
 */
#include "support/MockNetworkManager.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using NmSettings = QMap<QString, QVariantMap>;
// The a{sa{sv}} settings map that AddConnection and Update take.
Q_DECLARE_METATYPE(NmSettings)

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const char* const kPython = "/usr/bin/python3";

} // namespace

MockNetworkManager::MockNetworkManager() : m_bus(QDBusConnection::sessionBus())
{
    // Without this D-Bus registration, a QVariant holding NmSettings could not be marshalled in
    // addProfile or renameProfile.
    qDBusRegisterMetaType<NmSettings>();
}

MockNetworkManager::~MockNetworkManager()
{
    stop();
}

bool MockNetworkManager::available(QString& why)
{
    // The variable must be exactly "1"; any other value, or none, fails the check with why set to
    // the reason.
    if (qgetenv("TESSA_PRIVATE_BUS") != "1") {
        why = QStringLiteral("dbus-run-session is missing: no private bus to run on");
        return false;
    }
    // Only this one install path is checked; a dbusmock installed elsewhere counts as missing.
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/dbusmock"))) {
        why = QStringLiteral("python3-dbusmock is not installed");
        return false;
    }
    return true;
}

bool MockNetworkManager::start()
{
    return launch(QStringLiteral("networkmanager"), "{}");
}

bool MockNetworkManager::start(const Preset& preset)
{
    QJsonArray profiles;
    // Each preset part becomes a JSON array; enum states are cast to int so the JSON carries plain
    // numbers.
    for (const Preset::Profile& p : preset.profiles)
        profiles.append(QJsonObject{{"id", p.id}, {"type", p.type}, {"uuid", p.uuid}});
    QJsonArray devices;
    for (const Preset::Device& d : preset.devices)
        devices.append(QJsonObject{{"name", d.name}, {"state", static_cast<int>(d.state)}});
    QJsonArray active;
    for (const Preset::Active& a : preset.active)
        active.append(QJsonObject{{"name", a.name},
                                  {"profile", a.profile},
                                  {"device", a.device},
                                  {"state", static_cast<int>(a.state)}});
    const QJsonObject parameters{{"profiles", profiles},
                                 {"devices", devices},
                                 {"active", active},
                                 {"startup", preset.startup}};
    // Named by the build: a compiler cache or a prefix map may shorten __FILE__.
    return launch(QStringLiteral(TESSA_NM_PRESET),
                  QJsonDocument(parameters).toJson(QJsonDocument::Compact));
}

bool MockNetworkManager::launch(const QString& templateName, const QByteArray& parameters)
{
    // Each run's log starts empty.
    QFile::remove(m_dir.filePath(QStringLiteral("calls.log")));
    // Errors of the Python process show in the test's own output; its standard output stays in the
    // pipe.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString::fromLatin1(kPython),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                     QStringLiteral("--template"), templateName, QStringLiteral("-p"),
                     QString::fromUtf8(parameters), QStringLiteral("-l"),
                     m_dir.filePath(QStringLiteral("calls.log"))});
    // Started only means the interpreter ran; the template claims the bus name later, so the name
    // is polled for up to 15 seconds while events are processed.
    if (!m_process.waitForStarted(10000))
        return false;
    return QTest::qWaitFor([this] { return running(); }, 15000);
}

bool MockNetworkManager::waitForLog(const QString& text, int times, int timeoutMs)
{
    QFile log(m_dir.filePath(QStringLiteral("calls.log")));
    // Each poll closes and reopens the log so reading starts over and sees lines appended since.
    // Occurrences of text are counted, including inside longer lines: with times 2, the check
    // passes once two calls mention it.
    return QTest::qWaitFor(
        [&] {
            log.close();
            return log.open(QIODevice::ReadOnly) && log.readAll().count(text.toUtf8()) >= times;
        },
        timeoutMs);
}

QString MockNetworkManager::activePath(const QString& name)
{
    // Built from name alone; no bus call is made.
    return QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/") + name;
}

QString MockNetworkManager::devicePath(const QString& name)
{
    return QStringLiteral("/org/freedesktop/NetworkManager/Devices/") + name;
}

void MockNetworkManager::setStartup(bool startup)
{
    setProperty(kManagerPath, kManager, QStringLiteral("Startup"), startup);
}

void MockNetworkManager::stop()
{
    // Does nothing when the process is not running, so an explicit stop before the destructor is
    // fine.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A polite terminate first; if the process is still there after five seconds, it is killed and
    // given five more.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool MockNetworkManager::running() const
{
    return m_bus.interface()->isServiceRegistered(kService);
}

QDBusMessage MockNetworkManager::call(const QString& path, const QString& interface,
                                      const QString& method, const QVariantList& args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(args);
    // Blocks without an event loop. A failure comes back as an error message, not an exception;
    // most helpers here drop the reply.
    return m_bus.call(message, QDBus::Block, 10000);
}

void MockNetworkManager::setProperty(const QString& path, const QString& interface,
                                     const QString& name, const QVariant& value)
{
    // Properties.Set takes the value as a variant, hence the QDBusVariant wrapping.
    call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
         {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void MockNetworkManager::emitSignal(const QString& path, const QString& interface,
                                    const QString& name, const QString& signature,
                                    const QVariantList& args)
{
    // The mock's EmitSignal takes the arguments as an array of variants; signature tells it their
    // real types.
    QVariantList wrapped;
    for (const QVariant& arg : args)
        wrapped.append(QVariant::fromValue(QDBusVariant(arg)));
    call(path, kMock, QStringLiteral("EmitSignal"), {interface, name, signature, wrapped});
}

QString MockNetworkManager::addProfile(const QString& id, const QString& type,
                                       const NmSettings& extra)
{
    // extra may already hold a connection section; id and type are set in it, and every other
    // section and key passes through.
    NmSettings settings = extra;
    settings[QStringLiteral("connection")].insert(QStringLiteral("id"), id);
    settings[QStringLiteral("connection")].insert(QStringLiteral("type"), type);
    const QDBusMessage reply =
        call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
             QStringLiteral("org.freedesktop.NetworkManager.Settings"),
             QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
    // An error reply has no object path argument, so the result is an empty string.
    return reply.arguments().isEmpty()
               ? QString()
               : reply.arguments().constFirst().value<QDBusObjectPath>().path();
}

void MockNetworkManager::renameProfile(const QString& profile, const QString& id)
{
    NmSettings settings;
    settings[QStringLiteral("connection")].insert(QStringLiteral("id"), id);
    call(profile, QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
         QStringLiteral("Update"), {QVariant::fromValue(settings)});
}

QString MockNetworkManager::addDevice(const QString& name, unsigned state)
{
    const QDBusMessage reply = call(kManagerPath, kMock, QStringLiteral("AddEthernetDevice"),
                                    {name, name, static_cast<int>(state)});
    // An error reply leaves value(0) invalid, which gives an empty string.
    return reply.arguments().value(0).toString();
}

QString MockNetworkManager::addWifiDevice(const QString& name, unsigned state)
{
    const QDBusMessage reply = call(kManagerPath, kMock, QStringLiteral("AddWiFiDevice"),
                                    {name, name, static_cast<int>(state)});
    return reply.arguments().value(0).toString();
}

void MockNetworkManager::setDeviceMetered(const QString& device, unsigned metered)
{
    // Added once; the error of a second addition is of no matter.
    call(device, kMock, QStringLiteral("AddProperty"),
         {kDevice, QStringLiteral("Metered"), QVariant::fromValue(QDBusVariant(metered))});
    // Set after the addition, so the value also changes when the property already existed.
    setProperty(device, kDevice, QStringLiteral("Metered"), metered);
}

QString MockNetworkManager::activate(const QString& profile, const QString& name, unsigned state,
                                     const QString& device)
{
    // An empty device means the active connection is listed with no devices.
    const QStringList devices = device.isEmpty() ? QStringList() : QStringList{device};
    const QDBusMessage reply = call(kManagerPath, kMock, QStringLiteral("AddActiveConnection"),
                                    {devices, profile, QStringLiteral("/"), name, state});
    return reply.arguments().value(0).toString();
}

void MockNetworkManager::setActiveDevice(const QString& active, const QString& device)
{
    setProperty(active, kActive, QStringLiteral("Devices"),
                QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(device)}));
}

void MockNetworkManager::setActiveState(const QString& active, unsigned state)
{
    setProperty(active, kActive, QStringLiteral("State"), state);
    // The active connection's StateChanged carries the new state and a reason, given as 0.
    emitSignal(active, kActive, QStringLiteral("StateChanged"), QStringLiteral("uu"), {state, 0u});
}

void MockNetworkManager::setDeviceState(const QString& device, unsigned state)
{
    setProperty(device, kDevice, QStringLiteral("State"), state);
    // The device's StateChanged carries the new state, the old state and a reason; the last two
    // are sent as 0.
    emitSignal(device, kDevice, QStringLiteral("StateChanged"), QStringLiteral("uuu"),
               {state, 0u, 0u});
}

void MockNetworkManager::setDeviceInterface(const QString& device, const QString& name)
{
    setProperty(device, kDevice, QStringLiteral("IpInterface"), name);
}

void MockNetworkManager::deactivate(const QString& active)
{
    call(kManagerPath, kManager, QStringLiteral("DeactivateConnection"),
         {QVariant::fromValue(QDBusObjectPath(active))});
}

void MockNetworkManager::refuseDeactivation(const QString& errorName, const QString& message)
{
    // The Python body the mock will run for DeactivateConnection. Message and errorName are put
    // inside single-quoted literals, so neither may contain a single quote.
    const QString code = QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')")
                             .arg(message, errorName);
    // Replaces the method: input signature "o", no output, and the raise as its body.
    call(kManagerPath, kMock, QStringLiteral("AddMethod"),
         {kManager, QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString(), code});
}

QStringList MockNetworkManager::deactivationCalls()
{
    const QDBusMessage reply = call(kManagerPath, kMock, QStringLiteral("GetMethodCalls"),
                                    {QStringLiteral("DeactivateConnection")});
    QStringList paths;
    // a(tav): each call's time stamp and arguments.
    const QDBusArgument calls = reply.arguments().value(0).value<QDBusArgument>();
    calls.beginArray();
    while (!calls.atEnd()) {
        quint64 stamp = 0;
        QVariantList args;
        calls.beginStructure();
        calls >> stamp >> args;
        calls.endStructure();
        // Calls without arguments add nothing. A first argument wrapped in a variant is unwrapped;
        // an object path gives its path, and anything else gives its string form.
        if (!args.isEmpty()) {
            QVariant first = args.constFirst();
            if (first.metaType() == QMetaType::fromType<QDBusVariant>())
                first = first.value<QDBusVariant>().variant();
            paths.append(first.metaType() == QMetaType::fromType<QDBusObjectPath>()
                             ? first.value<QDBusObjectPath>().path()
                             : first.toString());
        }
    }
    calls.endArray();
    return paths;
}
