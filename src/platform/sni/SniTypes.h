#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QIcon;

// The structures the StatusNotifierItem and dbusmenu protocols carry.

// One picture of an icon: width, height and the pixels as ARGB32 in network
// byte order, (iiay).
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

// The tip: icon name, icon pictures, title and text, (sa(iiay)ss).
struct SniToolTip {
    QString iconName;
    QList<SniPixmap> pixmaps;
    QString title;
    QString text;
};

// One menu item with its children, each wrapped in a variant, (ia{sv}av).
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayout> children;
};

// An item's properties, (ia{sv}); the names of removed ones, (ias).
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
struct DBusMenuItemKeys {
    int id = 0;
    QStringList names;
};

// An event of EventGroup, (isvu).
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QVariant data;
    uint timestamp = 0;
};

Q_DECLARE_METATYPE(SniPixmap)
Q_DECLARE_METATYPE(SniToolTip)
Q_DECLARE_METATYPE(DBusMenuLayout)
Q_DECLARE_METATYPE(DBusMenuItem)
Q_DECLARE_METATYPE(DBusMenuItemKeys)
Q_DECLARE_METATYPE(DBusMenuEvent)

QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& p);
const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& p);
QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& t);
const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& t);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayout& l);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayout& l);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItem& i);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItem& i);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItemKeys& k);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItemKeys& k);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuEvent& e);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuEvent& e);

namespace SniTypes {

// Makes the structures known to Qt's D-Bus; before any object is exported.
void registerTypes();

// The icon drawn at each of the sizes, as the protocol wants the pictures.
QList<SniPixmap> pixmaps(const QIcon& icon, const QList<int>& sizes);

} // namespace SniTypes
