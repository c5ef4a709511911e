#pragma once

#include "platform/NotificationService.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The kinds of notice that ask nothing. Each kind has one notification at a
// time on the desktop: a new notice of the kind takes the place of the last.
enum class NoticeKind {
    Alarm,      // the connection-time alarm and its forced disconnections
    Volume,     // the volume alarm's thresholds
    Band,       // the daily bands' pop-ups
    Closing,    // what a closing did
    SaveFailed, // a total or a log that could not be saved
};

// What a button of the alarm's or the volume alarm's notification asks for.
enum class NoticeAction { Disconnect, History };

// Shows the notices that ask nothing as desktop notifications when the user
// chose them instead of boxes. A notice the server does not take (there is
// none, it fails or does not answer in time) is shown as its box after all,
// so none is lost. Questions never come here: they need an answer.
class DesktopNotices {
public:
    // chosen is the options' choice; it is looked at for every notice.
    DesktopNotices(NotificationService& server, const bool& chosen);
    ~DesktopNotices();
    DesktopNotices(const DesktopNotices&) = delete;
    DesktopNotices& operator=(const DesktopNotices&) = delete;

    // Sends the text (CR LF for a new line) as the notification of its kind,
    // or calls box at once when boxes are chosen, and later when the server
    // does not take it. A notice of the kind sent while the last is on its way
    // waits for it, to replace it rather than stand beside it.
    void tell(NoticeKind kind, const QString& text, bool critical, std::function<void()> box);
    bool chosen() const { return m_chosen; }
    // What the buttons do; until set they do nothing.
    void setActions(std::function<void(NoticeAction)> act) { m_act = std::move(act); }

    static QString summary(NoticeKind kind);
    static bool hasButtons(NoticeKind kind);

    inline static const QString kDisconnectLabel = QStringLiteral("切断");
    inline static const QString kHistoryLabel = QStringLiteral("履歴表示");

private:
    struct Notice {
        DesktopNotification notification;
        std::function<void()> box;
    };
    struct Slot {
        NotificationId id = 0; // the kind's notification on the desktop
        bool sending = false;
        std::optional<Notice> next; // told while the last was on its way
    };
    static constexpr int kKinds = static_cast<int>(NoticeKind::SaveFailed) + 1;

    void send(NoticeKind kind, Notice notice);
    void sent(NoticeKind kind, NotificationId id, const std::function<void()>& box);
    void invoked(NotificationId id, const QString& key);

    NotificationService& m_server;
    const bool& m_chosen;
    std::array<Slot, kKinds> m_slots{};
    std::function<void(NoticeAction)> m_act;
    QObject m_context; // the answers still to come end with it
};
