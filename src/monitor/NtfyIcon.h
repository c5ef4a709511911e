#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

class QMenu;
class TrayService;

// The program's icon in the notification area: added once, changed at every
// tick, removed when the instance ends. The owner is an opaque non-null key
// (the controller), icons are picture numbers (101 not connected, 102 and 103
// connected) that the picture source turns into images.
//
// Where the desktop has no tray yet, the icon waits: its latest picture and
// tip are added as soon as a tray appears, and the program says once on
// standard error that it runs without one.
class NtfyIcon : public QObject {
    Q_OBJECT
public:
    using IconSource = std::function<QIcon(std::int32_t)>;

    NtfyIcon(TrayService& tray, IconSource icons, QObject* parent = nullptr);
    ~NtfyIcon() override;

    // Non-zero when the icon is in the tray; 0 without an owner, and 0 while
    // the icon waits for a tray.
    std::int32_t sniAdd(QObject* sniHwnd, std::int32_t sniUID, std::int32_t sniHIcon,
                        QString sniTips);
    // A null owner, a zero identifier or icon and an empty tip stand for those
    // given to sniAdd, and are replaced by them in the caller's variables.
    std::int32_t sniModify(QObject*& sniHwnd, std::int32_t& sniUID, std::int32_t& sniHIcon,
                           QString& sniTips);
    std::int32_t sniDelete(QObject*& sniHwnd, std::int32_t& sniUID);

    // Whether the desktop has a tray now. Without one the view is the only way
    // to reach the program, so it must stay shown.
    bool trayAvailable() const;
    // The menu of trays that draw the icon's menu themselves; the owner keeps it.
    void setMenu(QMenu* menu);
    bool deleted() const { return m_Deleted; }
    QString tips() const { return m_Tips; }

    // A tip of 64 characters or more keeps its first 63.
    static QString tipRule(const QString& tip);

signals:
    void leftPressed();
    void rightPressed(const QPoint& globalPos);
    // Such a tray is about to show the menu.
    void menuAboutToShow();
    // A tray appeared after the start; the waiting icon is in it now.
    void trayAppeared();
    // Emitted once, the first time the icon has to wait for a tray.
    void trayMissing();

private:
    static quintptr key(const QObject* owner) { return reinterpret_cast<quintptr>(owner); }
    bool isOurs(quintptr owner, int id) const;
    bool waitingAs(const QObject* owner, std::int32_t id) const;
    void onTrayAppeared();

    TrayService& m_tray;
    IconSource m_icons;
    QObject* m_Hwnd = nullptr;
    std::int32_t m_UID = 0;
    std::int32_t m_HIcon = 0;
    QString m_Tips;
    bool m_Deleted = false;
    // The icon waiting for a tray, with what it is to show when one appears.
    bool m_waiting = false;
    std::int32_t m_waitIcon = 0;
    QString m_waitTips;
    bool m_toldMissing = false;
    QMenu* m_menu = nullptr;
};
