#pragma once

#include <QIcon>
#include <QIconEngine>

// An icon drawn from pictures the program holds, that also carries the name it
// has in the installed icon theme: a tray that can draw it from the theme may
// send the name instead of the pictures.
class NamedIconEngine final : public QIconEngine {
public:
    NamedIconEngine(QIcon pictures, QString name);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString iconName() override { return m_name; }
    bool isNull() override { return m_pictures.isNull(); }
    QString key() const override { return QStringLiteral("NamedIconEngine"); }
    QIconEngine* clone() const override { return new NamedIconEngine(m_pictures, m_name); }

private:
    QIcon m_pictures;
    QString m_name;
};
