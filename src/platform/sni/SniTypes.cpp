/*
 * Renders a QIcon into the pixel pictures the StatusNotifierItem protocol carries, one per
 * requested size.
 */
#include "platform/sni/SniTypes.h"

#include <QIcon>
#include <QImage>
#include <QtEndian>

namespace tessa::sni::SniTypes {

QList<SniPixmap> pixmaps(const QIcon& icon, const QList<int>& sizes)
{
    QList<SniPixmap> result;
    for (int size : sizes) {
        QImage image = icon.pixmap(QSize(size, size)).toImage();
        // A size the icon cannot draw is skipped, so there can be fewer pictures than sizes.
        if (image.isNull())
            continue;
        if (image.size() != QSize(size, size))
            image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image = image.convertToFormat(QImage::Format_ARGB32);
        SniPixmap p{image.width(), image.height(), {}};
        p.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(p.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        result.append(p);
    }
    return result;
}

} // namespace tessa::sni::SniTypes
