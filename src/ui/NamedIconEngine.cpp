/*
 * Lazily reads one picture file per requested size into a single QIcon and draws from it. Each
 * drawing or sizing call goes through picturesFor, which maps the requested pixels to the nearest
 * held size at or above it and adds that picture once.
 */
#include "ui/NamedIconEngine.h"

#include "ui/PngFile.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <utility>

NamedIconEngine::NamedIconEngine(QMap<int, QString> files, QString name)
    : m_files(std::move(files)), m_name(std::move(name))
{
}

const QIcon& NamedIconEngine::picturesFor(const QSize& size, qreal scale)
{
    if (m_files.isEmpty())
        return m_pictures;
    // A scale below 1 counts as 1. A 16×16 request at scale 2 needs 32 pixels; lowerBound then
    // finds the smallest key of 32 or more, and a request above every key gets the largest.
    const int pixels = int(std::ceil(qMax(size.width(), size.height()) * qMax(scale, 1.0)));
    auto best = std::as_const(m_files).lowerBound(pixels);
    if (best == m_files.cend())
        best = std::prev(m_files.cend());
    // m_read keeps the keys already added, so each file is decoded once; m_pictures gathers them
    // all and chooses among them when drawing.
    if (!m_read.contains(best.key())) {
        m_read.append(best.key());
        m_pictures.addPixmap(QPixmap::fromImage(PngFile::read(best.value())));
    }
    return m_pictures;
}

void NamedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state)
{
    // Without a paint device, the scale is taken as 1.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    picturesFor(rect.size(), scale).paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize NamedIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    // Sizes are asked for without a device, so the scale defaults to 1.
    return picturesFor(size).actualSize(size, mode, state);
}

QPixmap NamedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return picturesFor(size).pixmap(size, mode, state);
}

// QIcon asks with the size already in device pixels; the scale only says
// what the picture is for.
QPixmap NamedIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                      qreal)
{
    return picturesFor(size).pixmap(size, mode, state);
}

QList<QSize> NamedIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    // Each file is offered as a square of its key.
    for (int size : m_files.keys())
        sizes.append(QSize(size, size));
    return sizes;
}
