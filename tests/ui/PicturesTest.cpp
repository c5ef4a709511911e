#include "ui/Pictures.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

QImage drawn(int id, int size)
{
    return QImage(QStringLiteral(":/tessa/icon%1-%2.png").arg(id).arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(const QIcon& icon, int size, qreal ratio)
{
    return icon.pixmap(QSize(size, size), ratio)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Any image plug-in (GIF, JPEG, SVG...) this process has loaded.
std::string imagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "/proc/self/maps unreadable";
    QByteArray found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/"))
            found += line.mid(line.lastIndexOf(' ') + 1) + ' ';
    }
    return found.toStdString();
}

} // namespace

// Each size asked for is served by the picture drawn at it, else by the next
// larger one scaled down; beyond the largest, the largest as it is.
TEST(Pictures, IconSizesAreServedByTheNearestDrawnPicture)
{
    struct Case {
        int size;
        qreal ratio;
        QSize pixels;
        int drawnAt; // 0: a larger picture scaled down
    };
    const Case cases[] = {
        {16, 1.0, {16, 16}, 16},     {22, 1.0, {22, 22}, 22}, {48, 1.0, {48, 48}, 48},
        {16, 2.0, {32, 32}, 32},     {22, 2.0, {44, 44}, 44}, {30, 1.0, {30, 30}, 0},
        {200, 1.0, {128, 128}, 128}, {64, 1.5, {96, 96}, 96},
    };
    for (int id : {Pictures::NotConnected, Pictures::Connected, Pictures::ConnectedBlink}) {
        const QIcon icon = Pictures::icon(id);
        for (const Case& c : cases) {
            const QImage picture = shown(icon, c.size, c.ratio);
            EXPECT_EQ(picture.size(), c.pixels) << id << " at " << c.size << " x " << c.ratio;
            if (c.drawnAt)
                EXPECT_EQ(picture, drawn(id, c.drawnAt)) << id << " at " << c.size;
            else
                EXPECT_FALSE(picture.isNull());
        }
        EXPECT_EQ(icon.availableSizes().size(), 11) << id;
        EXPECT_EQ(icon.name(), Pictures::themeName(id));
    }
    EXPECT_TRUE(Pictures::icon(104).isNull());
    EXPECT_EQ(Pictures::themeName(Pictures::Connected), QStringLiteral("tessa-connected"));
}

TEST(Pictures, SplashIsDrawnForTheScreensPixelRatio)
{
    const struct {
        qreal ratio;
        QSize pixels;
    } cases[] = {{1.0, {276, 110}}, {2.0, {552, 220}},  {1.5, {414, 165}},
                 {3.0, {828, 330}}, {4.0, {1104, 440}}, {0.0, {276, 110}}};
    for (const auto& c : cases) {
        const QImage splash = Pictures::splashImage(c.ratio);
        EXPECT_EQ(splash.size(), c.pixels) << c.ratio;
        EXPECT_EQ(splash.deviceIndependentSize().toSize(), QSize(276, 110)) << c.ratio;
    }
}

// The pictures are PNGs read as such: an image reader left to guess asks every
// image plug-in first, loading them and the SVG library into every start.
TEST(Pictures, ReadingThePicturesLoadsNoImagePlugIn)
{
    Pictures::icon(Pictures::NotConnected).pixmap(QSize(22, 22));
    Pictures::icon(Pictures::Connected).pixmap(QSize(40, 40), 2.0);
    Pictures::splashImage(1.5);
    Pictures::titleStrips();
    EXPECT_EQ(imagePlugins(), "");
}
