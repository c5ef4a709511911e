/*
 * Makes the views' Japanese fonts: each names a preferred family, then a generic fallback with a
 * matching style hint, and sets its size in pixels converted from points at 96 dots per inch.
 */
#include "ui/ViewFonts.h"

#include <QStringList>
#include <cmath>

namespace {

QFont make(const QStringList& families, QFont::StyleHint hint, qreal points, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(ViewFonts::pixelsForPoints(points));
    font.setBold(bold);
    return font;
}

} // namespace

namespace ViewFonts {

int pixelsForPoints(qreal points)
{
    // 9 points gives 9 × 96 / 72 = 12 pixels; 10 points gives 13.33, rounded to 13.
    return int(std::lround(points * 96.0 / 72.0));
}

QFont fixedJapanese(qreal points, bool bold)
{
    return make({QStringLiteral("IPAGothic"), QStringLiteral("monospace")}, QFont::Monospace,
                points, bold);
}

QFont proportionalJapanese(qreal points, bool bold)
{
    return make({QStringLiteral("IPAPGothic"), QStringLiteral("sans-serif")}, QFont::SansSerif,
                points, bold);
}

} // namespace ViewFonts
