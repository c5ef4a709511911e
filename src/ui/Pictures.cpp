#include "ui/Pictures.h"

#include "ui/NamedIconEngine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library; they must be registered by hand.
static void initTessaResources()
{
    Q_INIT_RESOURCE(tessa);
}

namespace {

void ensureResources()
{
    static const bool done = [] {
        initTessaResources();
        return true;
    }();
    (void)done;
}

QImage renderSvg(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Drawn once per size, so the tray's small sizes stay crisp and no icon
// engine plug-in is needed.
QIcon buildIcon(const QString& path)
{
    QIcon icon;
    for (int size : {16, 20, 22, 24, 32, 40, 44, 48, 64, 96, 128})
        icon.addPixmap(QPixmap::fromImage(renderSvg(path, QSize(size, size))));
    return icon;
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
    ensureResources();
    QHash<int, QIcon>& cache = iconCache();
    auto it = cache.find(id);
    if (it == cache.end())
        it = cache.insert(
            id, QIcon(new NamedIconEngine(buildIcon(QStringLiteral(":/tessa/icon%1.svg").arg(id)),
                                          themeName(id))));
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
    ensureResources();
    const QSize logical(276, 110);
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image = renderSvg(QStringLiteral(":/tessa/splash.svg"), logical * ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage titleStrips()
{
    ensureResources();
    return QImage(QStringLiteral(":/tessa/title-strips.png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace Pictures
