/*
 * Sends desktop notifications to the org.freedesktop.Notifications server of the session bus.
 * send() connects on first use, then either notifies at once when the capabilities are known or
 * queues the notification and starts one GetCapabilities call; capabilitiesAnswered() then sends
 * or fails everything queued. Every call goes through ask(), whose answer always arrives through
 * the event loop. A failed Notify or a change of the name's owner clears the capabilities, so the
 * next send asks again. ActionInvoked signals are passed to the Invoked callback.
 */
#include "platform/notify/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Tessa");
const QString kAppIcon = QStringLiteral("tessa"); // the icon of the desktop entry

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(int timeoutMs) : m_timeoutMs(timeoutMs) {}

FreedesktopNotifications::~FreedesktopNotifications() = default;

void FreedesktopNotifications::useBus()
{
    // m_bus set means the watcher and the signal connection already exist, so each is made at most
    // once.
    if (m_bus)
        return;
    m_bus = QDBusConnection::sessionBus();
    // Another server may offer other things.
    auto* server =
        new QDBusServiceWatcher(kService, *m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(server, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { m_capabilities.reset(); });
    // Only from the owner of the server's name: another peer of the bus
    // cannot press a button for the user.
    m_bus->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                   SLOT(actionInvoked(uint, QString)));
}

QString FreedesktopNotifications::markupEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Each character is handled once, so "a<b & c" becomes "a&lt;b &amp; c" without escaping
    // twice.
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void FreedesktopNotifications::send(const DesktopNotification& notification, QObject* context,
                                    Sent sent)
{
    useBus();
    // context is held as a QPointer, so a sent callback whose context was destroyed meanwhile is
    // skipped, not called.
    Waiting waiting{notification, context, std::move(sent)};
    if (m_capabilities) {
        notify(std::move(waiting));
        return;
    }
    m_waiting.append(std::move(waiting));
    askCapabilities();
}

void FreedesktopNotifications::ask(const QDBusMessage& message, Answered answered)
{
    // On a disconnected bus the error is queued as well, so answered never runs inside ask()
    // itself.
    if (!m_bus->isConnected()) {
        // Qt never finishes a call on a bus it could not reach.
        QMetaObject::invokeMethod(
            this,
            [answered = std::move(answered)] {
                answered(QDBusMessage::createError(QDBusError::Disconnected,
                                                   QStringLiteral("no session bus")));
            },
            Qt::QueuedConnection);
        return;
    }
    // The watcher is owned by this object and deleted after its reply; a server that does not
    // answer ends as an error after m_timeoutMs.
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(message, m_timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answered = std::move(answered)](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                answered(call->reply());
            });
}

void FreedesktopNotifications::askCapabilities()
{
    // Only one GetCapabilities call runs at a time; sends arriving meanwhile join m_waiting.
    if (m_asking)
        return;
    m_asking = true;
    ask(call(QStringLiteral("GetCapabilities")),
        [this](const QDBusMessage& reply) { capabilitiesAnswered(reply); });
}

void FreedesktopNotifications::capabilitiesAnswered(const QDBusMessage& reply)
{
    m_asking = false;
    // The queue is emptied before any callback runs, so a send made from a callback starts a fresh
    // queue and a fresh question.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // No server, or none that answers: nothing is shown of what waited,
        // and the next notification asks again.
        for (const Waiting& w : waiting)
            if (w.context && w.sent)
                w.sent(0);
        return;
    }
    // A reply without arguments gives an empty list, so the capabilities count as known with none
    // offered.
    m_capabilities = reply.arguments().value(0).toStringList();
    for (const Waiting& w : waiting)
        notify(w);
}

void FreedesktopNotifications::notify(Waiting waiting)
{
    const DesktopNotification& n = waiting.notification;
    QStringList actions;
    // Actions travel as a flat list of key then label, and only to a server that says it handles
    // them.
    if (m_capabilities->contains(QStringLiteral("actions"))) {
        for (const auto& [key, label] : n.actions)
            actions << key << label;
    }
    const QString body =
        m_capabilities->contains(QStringLiteral("body-markup")) ? markupEscaped(n.body) : n.body;
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(n.urgency))},
        {QStringLiteral("desktop-entry"), QStringLiteral("tessa")},
    };
    QDBusMessage message = call(QStringLiteral("Notify"));
    // The arguments follow the Notify signature in order; the last, -1, leaves the expiry time to
    // the server.
    message << kAppName << uint(n.replaces) << kAppIcon << n.summary << body << actions << hints
            << -1;
    ask(message, [this, waiting = std::move(waiting)](const QDBusMessage& reply) {
        const bool shown = reply.type() == QDBusMessage::ReplyMessage;
        if (!shown)
            m_capabilities.reset(); // the server may be another one by the next
        if (waiting.context && waiting.sent)
            waiting.sent(shown ? reply.arguments().value(0).toUInt() : 0);
    });
}

void FreedesktopNotifications::actionInvoked(uint id, const QString& key)
{
    // Every ActionInvoked from the server's owner is passed on, whichever notification its id
    // belongs to.
    if (m_invoked)
        m_invoked(id, key);
}
