/*
 * Turns the notices that ask nothing into desktop notifications, one per kind, and falls back to
 * the caller's box when they are not chosen or not taken. tell either calls the box or hands the
 * notice to send. send marks the kind's slot busy and asks the server, whose answer comes back
 * through sent. sent records the id, sends a notice that waited, and shows the box when the id is
 * 0. Button presses arrive at invoked, which finds the kind by its slot id and passes the action
 * on to m_act.
 */
#include "core/DesktopNotices.h"

namespace {

const QString kDisconnectKey = QStringLiteral("disconnect");
const QString kHistoryKey = QStringLiteral("history");

} // namespace

DesktopNotices::DesktopNotices(NotificationService& server, const bool& chosen)
    : m_server(server), m_chosen(chosen)
{
    // The callback captures this, so the destructor clears it and the server is left with no way
    // back into a destroyed object.
    m_server.setInvoked([this](NotificationId id, const QString& key) { invoked(id, key); });
}

DesktopNotices::~DesktopNotices()
{
    m_server.setInvoked({});
}

QString DesktopNotices::summary(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Alarm:
        return QStringLiteral("接続時間アラーム");
    case NoticeKind::Volume:
        return QStringLiteral("通信量アラーム");
    case NoticeKind::Band:
        return QStringLiteral("料金時間帯");
    case NoticeKind::Closing:
        return QStringLiteral("締め日");
    case NoticeKind::SaveFailed:
        return QStringLiteral("保存できませんでした");
    }
    return {};
}

bool DesktopNotices::hasButtons(NoticeKind kind)
{
    return kind == NoticeKind::Alarm || kind == NoticeKind::Volume;
}

void DesktopNotices::tell(NoticeKind kind, const QString& text, bool critical,
                          std::function<void()> box)
{
    // m_chosen is read through a reference on every call, so a change of the option takes effect
    // at the next notice.
    if (!m_chosen) {
        box();
        return;
    }
    DesktopNotification n;
    n.summary = summary(kind);
    // The copy keeps the caller's text as it was; "a\r\nb" becomes "a\nb".
    n.body = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    n.urgency = critical ? NotificationUrgency::Critical : NotificationUrgency::Normal;
    if (hasButtons(kind))
        n.actions = {{kDisconnectKey, kDisconnectLabel}, {kHistoryKey, kHistoryLabel}};
    // The kind's enumerator value indexes m_slots, whose size kKinds is taken from the last
    // enumerator.
    Slot& slot = m_slots[static_cast<int>(kind)];
    if (slot.sending) {
        // One that waited before is replaced unseen, as it would be on the
        // desktop; should the server not take this one, both boxes are shown.
        if (slot.next)
            box = [earlier = std::move(slot.next->box), box = std::move(box)] {
                earlier();
                box();
            };
        slot.next = Notice{std::move(n), std::move(box)};
        return;
    }
    send(kind, Notice{std::move(n), std::move(box)});
}

void DesktopNotices::send(NoticeKind kind, Notice notice)
{
    Slot& slot = m_slots[static_cast<int>(kind)];
    slot.sending = true;
    // The new notification takes the place of the kind's last one; slot.id is 0 when none has been
    // shown or the last send was not taken.
    notice.notification.replaces = slot.id;
    m_server.send(
        notice.notification, &m_context,
        [this, kind, box = std::move(notice.box)](NotificationId id) { sent(kind, id, box); });
}

void DesktopNotices::sent(NoticeKind kind, NotificationId id, const std::function<void()>& box)
{
    Slot& slot = m_slots[static_cast<int>(kind)];
    slot.sending = false;
    // A send that was not taken stores 0 here, so the next notice of the kind replaces nothing.
    slot.id = id;
    // The next goes out before a box opens: the box waits for the user.
    if (slot.next)
        send(kind, *std::exchange(slot.next, std::nullopt));
    // The box carried with this send may also run the boxes of notices it replaced unseen,
    // earliest first.
    if (id == 0)
        box();
}

void DesktopNotices::invoked(NotificationId id, const QString& key)
{
    // Id 0 never belongs to a shown notification, and until setActions is called the buttons do
    // nothing.
    if (id == 0 || !m_act)
        return;
    for (int k = 0; k < kKinds; ++k) {
        // Only the alarm and volume kinds carry buttons; an unknown key returns without any
        // action.
        if (m_slots[k].id != id || !hasButtons(static_cast<NoticeKind>(k)))
            continue;
        if (key == kDisconnectKey)
            m_act(NoticeAction::Disconnect);
        else if (key == kHistoryKey)
            m_act(NoticeAction::History);
        return;
    }
}
