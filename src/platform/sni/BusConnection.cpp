/*
 * Drives a private libdbus session connection from Qt's event loop. libdbus's watch and timeout
 * callbacks create, toggle and delete QSocketNotifiers and QTimers parented to this object, and a
 * notifier that fires hands the socket event to libdbus and dispatches at once. Incoming calls
 * reach the per-path Handlers kept in m_handlers through one shared vtable, with the Handler
 * pointer as user data. When libdbus reports pending data outside a socket event, dispatchLater
 * queues one dispatch, and m_dispatchQueued coalesces repeated reports.
 */
#include "platform/sni/BusConnection.h"

#include <QSocketNotifier>
#include <QTimer>

namespace tessa::sni {

std::unique_ptr<BusConnection> BusConnection::session()
{
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not shared with other libdbus users in the process, which is what
    // allows the destructor to close it. The error details are dropped, and the caller sees only
    // null.
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!connection)
        return nullptr;
    return std::unique_ptr<BusConnection>(new BusConnection(connection));
}

BusConnection::BusConnection(DBusConnection* connection) : m_connection(connection)
{
    // Without this, libdbus would exit the process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(m_connection, false);
    dbus_connection_set_watch_functions(m_connection, addWatch, removeWatch, toggleWatch, this,
                                        nullptr);
    dbus_connection_set_timeout_functions(m_connection, addTimeout, removeTimeout, toggleTimeout,
                                          this, nullptr);
    dbus_connection_set_dispatch_status_function(m_connection, dispatchStatus, this, nullptr);
    // Covers messages already queued while connecting, before the status function was set to
    // report later changes.
    dispatchLater();
}

BusConnection::~BusConnection()
{
    // Paths are unregistered while the Handlers they point at still exist. A private connection is
    // closed before its last unref, and the callbacks are then cleared so libdbus no longer calls
    // into this object.
    for (const auto& [path, handler] : m_handlers)
        dbus_connection_unregister_object_path(m_connection, path.c_str());
    dbus_connection_close(m_connection);
    dbus_connection_set_dispatch_status_function(m_connection, nullptr, nullptr, nullptr);
    dbus_connection_set_watch_functions(m_connection, nullptr, nullptr, nullptr, nullptr, nullptr);
    dbus_connection_set_timeout_functions(m_connection, nullptr, nullptr, nullptr, nullptr,
                                          nullptr);
    dbus_connection_unref(m_connection);
}

QString BusConnection::uniqueName() const
{
    return QString::fromUtf8(dbus_bus_get_unique_name(m_connection));
}

bool BusConnection::registerPath(const std::string& path, Handler handler)
{
    // One static vtable serves every path. Only the message function is set, and each path's
    // Handler arrives as its user data.
    static const DBusObjectPathVTable vtable{nullptr, handleMessage, nullptr,
                                             nullptr, nullptr,       nullptr};
    // The Handler is held on the heap so the pointer given to libdbus stays valid as the map
    // changes. A duplicate path or a failed registration returns false and drops the Handler.
    auto owned = std::make_unique<Handler>(std::move(handler));
    if (m_handlers.count(path) ||
        !dbus_connection_register_object_path(m_connection, path.c_str(), &vtable, owned.get()))
        return false;
    m_handlers.emplace(path, std::move(owned));
    return true;
}

DBusHandlerResult BusConnection::handleMessage(DBusConnection*, DBusMessage* message, void* handler)
{
    // NOT_YET_HANDLED lets libdbus answer the call with its own error.
    return (*static_cast<Handler*>(handler))(message) ? DBUS_HANDLER_RESULT_HANDLED
                                                      : DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void BusConnection::unregisterPath(const std::string& path)
{
    if (m_handlers.erase(path))
        dbus_connection_unregister_object_path(m_connection, path.c_str());
}

void BusConnection::send(DBusMessagePtr message)
{
    dbus_connection_send(m_connection, message.get(), nullptr);
}

void BusConnection::dispatchLater()
{
    // However many times pending data is reported, only one dispatch waits in the event queue.
    if (m_dispatchQueued)
        return;
    m_dispatchQueued = true;
    QMetaObject::invokeMethod(this, &BusConnection::dispatch, Qt::QueuedConnection);
}

void BusConnection::dispatch()
{
    // Cleared before dispatching, so a status change raised during this dispatch can queue
    // another.
    m_dispatchQueued = false;
    while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
}

// libdbus watches the socket twice, once for reading and once, while it has
// something to write, for writing.
dbus_bool_t BusConnection::addWatch(DBusWatch* watch, void* self)
{
    auto* connection = static_cast<BusConnection*>(self);
    // A watch that asks for both reading and writing is treated as reading only. The chosen flag
    // is captured so dbus_watch_handle gets the same condition the notifier waits for.
    const unsigned flags = dbus_watch_get_flags(watch) & DBUS_WATCH_READABLE
                               ? unsigned(DBUS_WATCH_READABLE)
                               : unsigned(DBUS_WATCH_WRITABLE);
    auto* notifier = new QSocketNotifier(
        dbus_watch_get_unix_fd(watch),
        flags == DBUS_WATCH_READABLE ? QSocketNotifier::Read : QSocketNotifier::Write, connection);
    notifier->setEnabled(dbus_watch_get_enabled(watch));
    connect(notifier, &QSocketNotifier::activated, connection, [connection, watch, flags] {
        dbus_watch_handle(watch, flags);
        // Dispatching right after the socket is handled delivers what was just read without
        // waiting for a queued dispatch.
        connection->dispatch();
    });
    dbus_watch_set_data(watch, notifier, nullptr);
    return true;
}

void BusConnection::removeWatch(DBusWatch* watch, void*)
{
    if (auto* notifier = static_cast<QSocketNotifier*>(dbus_watch_get_data(watch))) {
        // It may be the notifier being handled.
        notifier->setEnabled(false);
        // disconnect keeps a pending activation from calling dbus_watch_handle on a removed watch,
        // and deleteLater defers the deletion until control is back in the event loop.
        notifier->disconnect();
        notifier->deleteLater();
        dbus_watch_set_data(watch, nullptr, nullptr);
    }
}

void BusConnection::toggleWatch(DBusWatch* watch, void*)
{
    // A watch without a notifier is ignored.
    if (auto* notifier = static_cast<QSocketNotifier*>(dbus_watch_get_data(watch)))
        notifier->setEnabled(dbus_watch_get_enabled(watch));
}

dbus_bool_t BusConnection::addTimeout(DBusTimeout* timeout, void* self)
{
    // The timer is parented to the connection, so any left over are deleted with it. The interval
    // is in milliseconds, and the timer repeats until libdbus disables or removes it.
    auto* timer = new QTimer(static_cast<BusConnection*>(self));
    timer->setInterval(dbus_timeout_get_interval(timeout));
    connect(timer, &QTimer::timeout, timer, [timeout] { dbus_timeout_handle(timeout); });
    if (dbus_timeout_get_enabled(timeout))
        timer->start();
    dbus_timeout_set_data(timeout, timer, nullptr);
    return true;
}

void BusConnection::removeTimeout(DBusTimeout* timeout, void*)
{
    if (auto* timer = static_cast<QTimer*>(dbus_timeout_get_data(timeout))) {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
        dbus_timeout_set_data(timeout, nullptr, nullptr);
    }
}

void BusConnection::toggleTimeout(DBusTimeout* timeout, void*)
{
    if (auto* timer = static_cast<QTimer*>(dbus_timeout_get_data(timeout))) {
        // The interval is read again on each toggle before the timer restarts, so a restart always
        // begins a full interval.
        timer->setInterval(dbus_timeout_get_interval(timeout));
        if (dbus_timeout_get_enabled(timeout))
            timer->start();
        else
            timer->stop();
    }
}

void BusConnection::dispatchStatus(DBusConnection*, DBusDispatchStatus status, void* self)
{
    // Only DATA_REMAINS needs action. The dispatch is queued rather than run here, because libdbus
    // calls this from within its own processing.
    if (status == DBUS_DISPATCH_DATA_REMAINS)
        static_cast<BusConnection*>(self)->dispatchLater();
}

} // namespace tessa::sni
