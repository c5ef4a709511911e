#pragma once

#include <QFont>

// The Japanese fonts of the windows, chosen by fontconfig family name: the
// desktop's fixed-pitch Japanese font (IPAGothic) where a fixed-pitch font is
// wanted, its proportional one (IPAPGothic) elsewhere. Sizes are given in
// points at 96 dots per inch and set in pixels, so the text keeps the size the
// twip layout was made for whatever font resolution the desktop reports.
namespace ViewFonts {

QFont fixedJapanese(qreal points, bool bold = false);
QFont proportionalJapanese(qreal points, bool bold = false);
int pixelsForPoints(qreal points);

} // namespace ViewFonts
