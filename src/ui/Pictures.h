#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

// The program's own pictures, compiled in: the tray icons, the splash image
// and the version window's title strips.
namespace Pictures {

enum IconId {
    NotConnected = 101,
    Connected = 102,
    ConnectedBlink = 103,
};

// Icon 101, 102 or 103, drawn for every size from the tray's 16 pixels up and
// named as in the installed hicolor theme; an unknown id gives the null icon.
QIcon icon(int id);
// The name of icon 101, 102 or 103 in the hicolor theme: "tessa",
// "tessa-connected", "tessa-connected-blink"; empty for an unknown id.
QString themeName(int id);
// That icon at the given size in pixels, as the bytes of a PNG file; empty
// when it cannot be drawn.
QByteArray iconPng(int id, int pixels);

// The splash picture, 276 x 110 pixels at the given device pixel ratio.
QImage splashImage(qreal devicePixelRatio = 1.0);

// The title picture: three 119 x 13 variants of the title one below the
// other, then their mask (black where the letters are). RGB32.
QImage titleStrips();

} // namespace Pictures
