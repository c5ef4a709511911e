#pragma once

#include "platform/sni/SniTypes.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <memory>

class DBusMenuExporter;
class HicolorIcons;
class SniItemObject;
class QMenu;

// One icon in the panels of the StatusNotifierItem protocol: an object on a
// connection of its own to the session bus, registered by its path (the
// watcher pairs it with the connection's name) with the watcher (again
// whenever asked, e.g. when the watcher has restarted). Picture and tip reach
// the panels only when they change: an icon the installed hicolor theme holds
// goes by its name, any other as pictures of the sizes panels draw. The panels'
// reads are answered on the connection's own thread (SniItemObject); clicks
// and the menu reach this object on the main thread, after the panel has had
// its answer, as they may open a menu or a window with an event loop of its own.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    // The number tells the connections of one program's items apart.
    StatusNotifierItem(int number, HicolorIcons& theme, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    bool exported() const { return m_exported; }
    void registerWithWatcher();

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& tip);
    void setMenu(QMenu* menu);

    // The sizes sent as pictures: those panels draw their icons at.
    static const QList<int>& pictureSizes();

signals:
    // From the panel: a left click, and a right click of a panel that shows
    // no menu of its own; at the pointer, in screen pixels.
    void activated(const QPoint& at);
    void contextMenuRequested(const QPoint& at);
    void menuAboutToShow();

private:
    QString m_connectionName;
    QDBusConnection m_bus;
    HicolorIcons& m_theme;
    SniItemObject* m_object;
    bool m_exported = false;
    std::unique_ptr<DBusMenuExporter> m_menu;
    qint64 m_iconKey = 0;
    // The pictures of each icon shown so far (the blink alternates two).
    QHash<qint64, QList<SniPixmap>> m_pictures;
    QString m_tip;
};
