#pragma once

#include "platform/sni/SniTypes.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <memory>

class QMenu;

namespace tessa::sni {

class BusConnection;
class BusObject;
class DBusMenuAdaptor;
class DBusMenuExporter;
class HicolorIcons;

// One icon in the panels of the StatusNotifierItem protocol: an object on a
// connection of its own to the session bus, registered by its path (the
// watcher pairs it with the connection's name) with the watcher (again
// whenever asked, e.g. when the watcher has restarted). Picture and tip reach
// the panels only when they change: an icon a hicolor theme holds goes by its
// name, with the theme's folder as the item's IconThemePath (the program's
// own icons lie where no panel looks otherwise); any other icon as pictures
// of the sizes panels draw, which a panel reads again at every change (the
// connected icon blinks twice a second).
//
// While connected a panel reads the picture twice a second and the tip once:
// the connection is served on the main thread, which has both at hand, so a
// read costs one wake-up and no other thread. Clicks are handled once the
// panel has had its answer: they may open a menu or a window with an event
// loop of its own.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierItem(HicolorIcons& theme, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    bool exported() const;
    // The connection's unique name on the bus; empty when not connected.
    QString busName() const;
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
    void addProperties();
    void addMethods();

    HicolorIcons& m_theme;
    std::unique_ptr<BusConnection> m_bus;
    std::unique_ptr<BusObject> m_item;
    std::unique_ptr<DBusMenuExporter> m_menu;
    std::unique_ptr<DBusMenuAdaptor> m_menuObject;
    qint64 m_iconKey = 0;
    QString m_iconName;
    QString m_themePath;
    // The pictures of each icon shown so far (the blink alternates two).
    QHash<qint64, QList<SniPixmap>> m_pictures;
    QString m_tip;
};

} // namespace tessa::sni
