#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantMap>

class QIcon;

namespace tessa::sni {

// The structures the StatusNotifierItem and dbusmenu protocols carry.

// One picture of an icon: width, height and the pixels as ARGB32 in network
// byte order, (iiay).
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

// One menu item with its children, each wrapped in a variant, (ia{sv}av).
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayout> children;
};

namespace SniTypes {

// The icon drawn at each of the sizes, as the protocol wants the pictures.
QList<SniPixmap> pixmaps(const QIcon& icon, const QList<int>& sizes);

} // namespace SniTypes

} // namespace tessa::sni
