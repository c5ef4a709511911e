#pragma once

#include "support/RequiredTools.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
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

    bool start();
    void stop();
    bool running() const;

    // A saved profile; extra settings are merged in. Its object path.
    QString addProfile(const QString& id, const QString& type,
                       const QMap<QString, QVariantMap>& extra = {});
    void renameProfile(const QString& profile, const QString& id);
    QString addDevice(const QString& name, unsigned state);
    // An active connection of the profile, without devices yet.
    QString activate(const QString& profile, const QString& name, unsigned state);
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

    QDBusConnection m_bus;
    QProcess m_process;
};

// Skips the test (fails it under CI) when the mock cannot run here.
#define REQUIRE_MOCK_NETWORK_MANAGER()                                                             \
    if (QString why_; MockNetworkManager::available(why_)) {                                       \
    } else if (RequiredTools::underCi())                                                           \
        FAIL() << why_.toStdString();                                                              \
    else                                                                                           \
        GTEST_SKIP() << why_.toStdString()
