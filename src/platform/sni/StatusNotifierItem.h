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
class QMenu;

// One icon in the panels of the StatusNotifierItem protocol: an object on a
// connection of its own to the session bus, registered by its path (the
// watcher pairs it with the connection's name) with the watcher (again
// whenever asked, e.g. when the watcher has restarted). Picture and tip reach
// the panels only when they change: an icon the installed hicolor theme holds
// goes by its name, any other as pictures of the sizes panels draw.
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

    // What the protocol's properties read.
    QString iconName() const { return m_iconName; }
    QString iconThemePath() const { return m_themePath; }
    QList<SniPixmap> iconPixmap() const;
    SniToolTip toolTip() const;
    QDBusObjectPath menuPath() const;

    // The sizes sent as pictures: those panels draw their icons at.
    static const QList<int>& pictureSizes();

signals:
    // From the panel: a left click, and a right click of a panel that shows
    // no menu of its own; at the pointer, in screen pixels.
    void activated(const QPoint& at);
    void contextMenuRequested(const QPoint& at);
    void menuAboutToShow();
    // For the protocol's signals.
    void iconChanged();
    void toolTipChanged();

private:
    QString m_connectionName;
    QDBusConnection m_bus;
    HicolorIcons& m_theme;
    bool m_exported = false;
    std::unique_ptr<DBusMenuExporter> m_menu;
    qint64 m_iconKey = 0;
    QString m_iconName;
    QString m_themePath;
    // The pictures of each icon shown so far (the blink alternates two).
    QHash<qint64, QList<SniPixmap>> m_pictures;
    QString m_tip;
};
