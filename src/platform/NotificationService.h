#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>

class QObject;

// The id the notification server gave a notification; 0 is none.
using NotificationId = std::uint32_t;

enum class NotificationUrgency { Low = 0, Normal = 1, Critical = 2 };

struct DesktopNotification {
    QString summary;
    QString body; // plain text, lines separated by "\n"
    NotificationUrgency urgency = NotificationUrgency::Normal;
    // Buttons as (key, label): the key comes back when one is invoked.
    QList<QPair<QString, QString>> actions;
    // The notification this one takes the place of; 0 for a new one.
    NotificationId replaces = 0;
};

// The desktop's notification server (org.freedesktop.Notifications on the
// session bus), which shows news out of the way and keeps a history of it.
//
// Cost: nothing is ever waited for. A call goes out and its answer comes back
// through the event loop; a server that does not answer within a short time
// counts as none, so a hung server costs a notice its place on the desktop,
// never the program its main thread.
class NotificationService {
public:
    // Runs from the event loop once the server has answered: its id for the
    // notification, or 0 when it was not shown (no server, an error, no
    // answer in time).
    using Sent = std::function<void(NotificationId id)>;
    // A button of a shown notification was pressed.
    using Invoked = std::function<void(NotificationId id, const QString& key)>;

    virtual ~NotificationService() = default;

    // Sends the notification with the program's name and icon. The actions go
    // only to a server that offers them; the body's text is shown as it is,
    // also by a server that reads markup. `sent` is never called from inside
    // this call, and not at all once `context` is gone.
    virtual void send(const DesktopNotification& notification, QObject* context, Sent sent) = 0;
    // Where the server's action signals go; the last one set is used.
    virtual void setInvoked(Invoked invoked) = 0;
};
