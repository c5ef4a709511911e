#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QMap>

// An icon drawn from pictures the program holds, that also carries the name it
// has in the installed icon theme: a tray that can draw it from the theme may
// send the name instead of the pictures.
//
// The pictures are files, one per size; each is read the first time a size
// it serves is asked for, so that an icon shown at 22 pixels never decodes
// its 128-pixel picture.
class NamedIconEngine final : public QIconEngine {
public:
    // files: the picture drawn at each size (in pixels, width and height).
    NamedIconEngine(QMap<int, QString> files, QString name);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override { return m_name; }
    bool isNull() override { return m_files.isEmpty(); }
    QString key() const override { return QStringLiteral("NamedIconEngine"); }
    QIconEngine* clone() const override { return new NamedIconEngine(m_files, m_name); }

private:
    // The pictures read so far answer for `size` at `scale` device pixels a
    // point: reads the smallest one at least that large (or the largest).
    const QIcon& picturesFor(const QSize& size, qreal scale = 1.0);

    QMap<int, QString> m_files;
    QString m_name;
    QIcon m_pictures;
    QList<int> m_read;
};
