#pragma once

#include "support/RequiredTools.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// Debian's python3-dbusmock with its networkmanager template, on the session
// bus of the test (which runs under dbus-run-session), and the calls a test
// makes to play NetworkManager.
class MockNetworkManager {
public:
    MockNetworkManager();
    ~MockNetworkManager();
    MockNetworkManager(const MockNetworkManager&) = delete;
    MockNetworkManager& operator=(const MockNetworkManager&) = delete;

    // True when the test runs on a bus of its own (TESSA_PRIVATE_BUS=1, set
    // by the test command) and the mock can run there.
    static bool available(QString& why);

    // What a NetworkManager holds when it answers its first call, as one
    // started again finds the connections that stayed up. Profile i's path is
    // …/Settings/i; a device's and an active connection's end in their names.
    struct Preset {
        struct Profile {
            QString id;
            QString type;
            QString uuid;
        };
        struct Device {
            QString name;
            unsigned state = 0;
        };
        struct Active {
            QString name;
            int profile = 0; // index into profiles
            QString device;  // a device's name, or empty
            unsigned state = 0;
        };
        QList<Profile> profiles;
        QList<Device> devices;
        QList<Active> active;
        bool startup = false; // the manager's Startup property
    };

    bool start();
    bool start(const Preset& preset);
    void stop();
    bool running() const;
    // Waits until the mock's log of this run holds the text so many times
    // (calls by anyone are logged, for example "GetAll <path> <interface>").
    bool waitForLog(const QString& text, int times = 1, int timeoutMs = 10000);
    static QString activePath(const QString& name);
    static QString devicePath(const QString& name);
    void setStartup(bool startup);

    // A saved profile; extra settings are merged in. Its object path.
    QString addProfile(const QString& id, const QString& type,
                       const QMap<QString, QVariantMap>& extra = {});
    void renameProfile(const QString& profile, const QString& id);
    QString addDevice(const QString& name, unsigned state);
    QString addWifiDevice(const QString& name, unsigned state);
    // The device's Metered (NMMetered), with its PropertiesChanged; the
    // template's devices have none until the first call.
    void setDeviceMetered(const QString& device, unsigned metered);
    // An active connection of the profile, on the device when one is given
    // (as NetworkManager makes one), else without devices yet.
    QString activate(const QString& profile, const QString& name, unsigned state,
                     const QString& device = {});
    void setActiveDevice(const QString& active, const QString& device);
    void setActiveState(const QString& active, unsigned state);
    void setDeviceState(const QString& device, unsigned state);
    // The device's IP interface (IpInterface), with its PropertiesChanged.
    void setDeviceInterface(const QString& device, const QString& name);
    // What NetworkManager does when the connection ends.
    void deactivate(const QString& active);
    // DeactivateConnection answers with this D-Bus error from now on.
    void refuseDeactivation(const QString& errorName, const QString& message);
    // The paths DeactivateConnection was called with.
    QStringList deactivationCalls();

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args);
    void setProperty(const QString& path, const QString& interface, const QString& name,
                     const QVariant& value);
    void emitSignal(const QString& path, const QString& interface, const QString& name,
                    const QString& signature, const QVariantList& args);

    bool launch(const QString& templateName, const QByteArray& parameters);

    QDBusConnection m_bus;
    QProcess m_process;
    QTemporaryDir m_dir;
};

// Skips the test (fails it under CI) when the mock cannot run here.
#define REQUIRE_MOCK_NETWORK_MANAGER()                                                             \
    if (QString why_; MockNetworkManager::available(why_)) {                                       \
    } else if (RequiredTools::underCi())                                                           \
        FAIL() << why_.toStdString();                                                              \
    else                                                                                           \
        GTEST_SKIP() << why_.toStdString()
