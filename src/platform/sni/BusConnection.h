#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <dbus/dbus.h>

namespace tessa::sni {

struct DBusMessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using DBusMessagePtr = std::unique_ptr<DBusMessage, DBusMessageUnref>;

// A private connection to the session bus, read, answered and written on the
// main thread from Qt's event loop: libdbus's watches become socket notifiers
// and its time-outs timers. A panel's read of the tray icon then costs one
// wake-up of the main thread, which has the answer at hand, and nothing of
// any other thread.
class BusConnection : public QObject {
    Q_OBJECT
public:
    // Handles one method call to a path; false leaves it unknown (libdbus
    // answers with an error).
    using Handler = std::function<bool(DBusMessage*)>;

    // Null when there is no session bus to connect to.
    static std::unique_ptr<BusConnection> session();
    ~BusConnection() override;
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    QString uniqueName() const;
    bool registerPath(const std::string& path, Handler handler);
    void unregisterPath(const std::string& path);
    // Queues the message; it is written as soon as the socket takes it.
    void send(DBusMessagePtr message);

private:
    explicit BusConnection(DBusConnection* connection);
    void dispatchLater();
    void dispatch();

    static DBusHandlerResult handleMessage(DBusConnection*, DBusMessage* message, void* handler);
    static dbus_bool_t addWatch(DBusWatch* watch, void* self);
    static void removeWatch(DBusWatch* watch, void* self);
    static void toggleWatch(DBusWatch* watch, void* self);
    static dbus_bool_t addTimeout(DBusTimeout* timeout, void* self);
    static void removeTimeout(DBusTimeout* timeout, void* self);
    static void toggleTimeout(DBusTimeout* timeout, void* self);
    static void dispatchStatus(DBusConnection*, DBusDispatchStatus status, void* self);

    DBusConnection* m_connection;
    std::map<std::string, std::unique_ptr<Handler>> m_handlers;
    bool m_dispatchQueued = false;
};

} // namespace tessa::sni
