#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QIcon;
class QMenu;

// Notification-area icons, each named by its owner and an identifier. Presses
// on an icon come back as signals carrying the same pair.
class TrayService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayService() override = default;

    // Whether the desktop offers a tray at this moment.
    virtual bool isAvailable() const = 0;
    // Each fails (false) when there is no tray, or when the icon already
    // exists (add) or does not exist (modify, remove).
    virtual bool add(quintptr owner, int id, const QIcon& icon, const QString& tip) = 0;
    virtual bool modify(quintptr owner, int id, const QIcon& icon, const QString& tip) = 0;
    virtual bool remove(quintptr owner, int id) = 0;
    // The menu a tray that draws menus itself shows for the icon; trays that
    // leave the menu to the program ignore it and report a right press.
    virtual void setMenu(quintptr owner, int id, QMenu* menu)
    {
        (void)owner;
        (void)id;
        (void)menu;
    }

signals:
    void leftPressed(quintptr owner, int id);
    void rightPressed(quintptr owner, int id, const QPoint& globalPos);
    // A tray is about to show the icon's menu: its items may be set now.
    void menuAboutToShow(quintptr owner, int id);
    // A tray has appeared where there was none.
    void trayAppeared();
};
