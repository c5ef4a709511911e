/*
 * Builds each frame of the title into a canvas of its own, first filled with the background
 * colour; compose does the pixel work, putting the mask strip on with AND and then one title
 * strip, picked from a seeded generator, with XOR.
 */
#include "ui/TitleAnimation.h"

#include <algorithm>

TitleAnimation::TitleAnimation(QImage strips, QSize canvas, QRgb background, unsigned seed)
    : m_strips(strips.convertToFormat(QImage::Format_RGB32)),
      m_canvas(canvas, QImage::Format_RGB32), m_random(seed)
{
    m_canvas.fill(background);
}

int TitleAnimation::pickStrip()
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The clamp keeps the index within 0 to 2 should the draw ever reach 1.0 and give 3.
    return std::clamp(int(unit(m_random) * 3), 0, 2);
}

void TitleAnimation::drawFrame(int r)
{
    compose(m_canvas, m_strips, r);
}

void TitleAnimation::compose(QImage& dest, const QImage& strips, int r)
{
    if (dest.format() != QImage::Format_RGB32)
        dest = dest.convertToFormat(QImage::Format_RGB32);
    const QImage src = strips.format() == QImage::Format_RGB32
                           ? strips
                           : strips.convertToFormat(QImage::Format_RGB32);
    const int h = src.height() / kStrips;
    // A 119 x 52 strip picture gives h = 13; too short a picture, the mask strip's own index, or
    // any other r outside 0 to 2 leaves dest untouched.
    if (h <= 0 || r < 0 || r >= kMaskStrip)
        return;
    const int width = std::min(dest.width(), src.width());
    const int height = std::min(dest.height(), h);
    constexpr QRgb kColour = 0x00ffffff;
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(y));
        const auto* mask = reinterpret_cast<const QRgb*>(src.constScanLine(kMaskStrip * h + y));
        const auto* title = reinterpret_cast<const QRgb*>(src.constScanLine(r * h + y));
        // Only the 24 colour bits take the mask and title result; the top byte is forced to 0xff,
        // so every pixel stays opaque.
        for (int x = 0; x < width; ++x)
            out[x] = 0xff000000u | (((out[x] & mask[x]) ^ title[x]) & kColour);
    }
}
