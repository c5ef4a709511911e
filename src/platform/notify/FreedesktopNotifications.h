#pragma once

#include "platform/NotificationService.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

// The notification server of the session bus. The bus is first used at the
// first notification, so a program that keeps to boxes never talks to it. The
// server's capabilities are asked before the first notification and again
// after the server changed; what is sent meanwhile waits for the answer.
// Every call is asynchronous with a short time-out.
class FreedesktopNotifications final : public QObject, public NotificationService {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 2000;

    explicit FreedesktopNotifications(int timeoutMs = kTimeoutMs);
    ~FreedesktopNotifications() override;

    void send(const DesktopNotification& notification, QObject* context, Sent sent) override;
    void setInvoked(Invoked invoked) override { m_invoked = std::move(invoked); }

    // The body as a server that reads markup shows the given text.
    static QString markupEscaped(const QString& text);

private slots:
    void actionInvoked(uint id, const QString& key);

private:
    struct Waiting {
        DesktopNotification notification;
        QPointer<QObject> context;
        Sent sent;
    };

    using Answered = std::function<void(const QDBusMessage& reply)>;

    void useBus();
    // Calls the server; the reply, or an error, comes from the event loop.
    void ask(const QDBusMessage& message, Answered answered);
    void askCapabilities();
    void capabilitiesAnswered(const QDBusMessage& reply);
    void notify(Waiting waiting);

    std::optional<QDBusConnection> m_bus; // once used
    int m_timeoutMs;
    std::optional<QStringList> m_capabilities; // none: not asked yet, or the server changed
    bool m_asking = false;
    QList<Waiting> m_waiting;
    Invoked m_invoked;
};
