/*
 * Paints a group frame as two rectangles, a dark one and a light one a pixel lower and to the
 * right, giving the etched look, then draws the caption over the top line on the window colour.
 */
#include "ui/ViewFrame.h"

#include <QPainter>

ViewFrame::ViewFrame(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& geometry, const QFont& font)
    : QWidget(parent), m_caption(caption)
{
    setObjectName(name);
    setFont(font);
    setGeometry(geometry);
}

void ViewFrame::setCaption(const QString& caption)
{
    // An unchanged caption skips the repaint.
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void ViewFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const int lineTop = fm.height() / 2;
    const QRect box = rect().adjusted(0, lineTop, -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (m_caption.isEmpty())
        return;
    // The caption box starts 6 pixels in and is 4 wider than the text, so the centred text leaves
    // 2 pixels of the line covered on each side.
    const QRect text(6, 0, fm.horizontalAdvance(m_caption) + 4, fm.height());
    p.fillRect(text, palette().window());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}
