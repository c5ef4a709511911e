#pragma once

#include "platform/NotificationService.h"

#include <QList>
#include <QObject>
#include <QPointer>

// Records every notification and answers when the test says: answer() gives
// the oldest unanswered its id as a server would (the id it replaces, or a new
// one), fail() answers it as a server that is gone or does not answer.
class FakeNotifications final : public NotificationService {
public:
    struct Sent {
        DesktopNotification notification;
        NotificationId id = 0; // given by answer(); 0 until then or when failed
    };

    void send(const DesktopNotification& notification, QObject* context,
              NotificationService::Sent sent) override
    {
        sentList.append({notification, 0});
        m_unanswered.append({sentList.size() - 1, context, std::move(sent)});
    }
    void setInvoked(Invoked invoked) override { m_invoked = std::move(invoked); }

    // Answers the oldest unanswered notification; false when there is none.
    bool answer() { return reply(true); }
    bool fail() { return reply(false); }
    void answerAll()
    {
        while (answer()) {
        }
    }
    bool unanswered() const { return !m_unanswered.isEmpty(); }
    // A button pressed on the server.
    void invoke(NotificationId id, const QString& key)
    {
        if (m_invoked)
            m_invoked(id, key);
    }

    QList<Sent> sentList;

private:
    struct Unanswered {
        qsizetype index;
        QPointer<QObject> context;
        NotificationService::Sent sent;
    };

    bool reply(bool shown)
    {
        if (m_unanswered.isEmpty())
            return false;
        const Unanswered u = m_unanswered.takeFirst();
        Sent& s = sentList[u.index];
        if (shown)
            s.id = s.notification.replaces != 0 ? s.notification.replaces : ++m_lastId;
        if (u.context && u.sent)
            u.sent(s.id);
        return true;
    }

    QList<Unanswered> m_unanswered;
    Invoked m_invoked;
    NotificationId m_lastId = 0;
};
