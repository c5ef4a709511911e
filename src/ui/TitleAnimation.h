#pragma once

#include <QImage>
#include <random>

// The version window's title: at every frame the mask strip is put on the
// picture by bitwise AND, which clears the letters' place, and then one of the
// three title strips, picked at random, by bitwise XOR, which leaves the
// background where the strip is black.
class TitleAnimation {
public:
    // strips: three variants and the mask below them, one strip each.
    // canvas: the size of the picture the title is drawn on.
    TitleAnimation(QImage strips, QSize canvas, QRgb background, unsigned seed);

    static constexpr int kStrips = 4;
    static constexpr int kMaskStrip = 3;

    int stripHeight() const { return m_strips.height() / kStrips; }
    // 0, 1 or 2: the integer part of a uniform number in [0, 1) times 3.
    int pickStrip();
    // One frame with strip r.
    void drawFrame(int r);
    // One frame with a random strip.
    void nextFrame() { drawFrame(pickStrip()); }
    const QImage& canvas() const { return m_canvas; }

    // dest AND (mask strip), then XOR (strip r), on dest's top-left corner.
    static void compose(QImage& dest, const QImage& strips, int r);

private:
    QImage m_strips;
    QImage m_canvas;
    std::mt19937 m_random;
};
