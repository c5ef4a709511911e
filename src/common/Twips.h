#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The windows are laid out in twips, 15 to a pixel at 96 dots per inch. The
// pixels are device-independent: Qt scales them by the screen's pixel ratio.
// Header-only, for tessa's windows and tessamove's alike (src/common holds what
// both programs share without a library).
namespace Twips {

constexpr int kPerPixel = 15;

// To the nearest pixel, halves away from zero.
constexpr int toPixels(int twips)
{
    return twips >= 0 ? (twips + kPerPixel / 2) / kPerPixel
                      : -((-twips + kPerPixel / 2) / kPerPixel);
}
constexpr int fromPixels(int pixels)
{
    return pixels * kPerPixel;
}

inline QPoint point(int left, int top)
{
    return {toPixels(left), toPixels(top)};
}
inline QSize size(int width, int height)
{
    return {toPixels(width), toPixels(height)};
}
inline QRect rect(int left, int top, int width, int height)
{
    return {point(left, top), size(width, height)};
}

} // namespace Twips
