#include "ui/Pictures.h"

#include "ui/NamedIconEngine.h"
#include "ui/PngFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Each picture is drawn at every one of TESSA_ICON_SIZES when the program is
// built (resources/CMakeLists.txt), so the tray's small sizes stay crisp.
QMap<int, QString> iconFiles(int id)
{
    QMap<int, QString> files;
    for (int size : {TESSA_ICON_SIZES})
        files.insert(size, QStringLiteral(":/tessa/icon%1-%2.png").arg(id).arg(size));
    return files;
}

// The icons are asked for at every tick. They are dropped with the
// application object, since pixmaps must not outlive it.
QHash<int, QIcon>& iconCache()
{
    static QHash<int, QIcon> cache;
    static const bool registered = [] {
        qAddPostRoutine([] { iconCache().clear(); });
        return true;
    }();
    (void)registered;
    return cache;
}

} // namespace

namespace Pictures {

QString themeName(int id)
{
    switch (id) {
    case NotConnected:
        return QStringLiteral("tessa");
    case Connected:
        return QStringLiteral("tessa-connected");
    case ConnectedBlink:
        return QStringLiteral("tessa-connected-blink");
    default:
        return {};
    }
}

QIcon icon(int id)
{
    if (id != NotConnected && id != Connected && id != ConnectedBlink)
        return {};
    QHash<int, QIcon>& cache = iconCache();
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(id, QIcon(new NamedIconEngine(iconFiles(id), themeName(id))));
    return *it;
}

QByteArray iconPng(int id, int pixels)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const QImage picture = icon(id).pixmap(QSize(pixels, pixels)).toImage();
    if (!picture.save(&buffer, "PNG"))
        return {};
    return png;
}

QImage splashImage(qreal devicePixelRatio)
{
    const QSize logical(276, 110);
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Drawn for one, two and three pixels a point; other screens get the next
    // larger one scaled down.
    const int drawn = std::clamp(int(std::ceil(ratio)), 1, 3);
    QImage image = PngFile::read(QStringLiteral(":/tessa/splash@%1x.png").arg(drawn));
    const QSize pixels = (QSizeF(logical) * ratio).toSize();
    if (image.size() != pixels)
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage titleStrips()
{
    return PngFile::read(QStringLiteral(":/tessa/title-strips.png"))
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace Pictures
