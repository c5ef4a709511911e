/*
 * Keeps a label's geometry in step with its text: the constructor records the left edge and a
 * right edge, and every text change or re-anchoring calls fit, which sizes the label from its size
 * hint according to its anchor.
 */
#include "ui/ViewLabel.h"

#include <algorithm>

ViewLabel::ViewLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                     QPoint topLeft, int width, Anchor anchor)
    : QLabel(text, parent), m_font(font), m_anchor(anchor), m_left(topLeft.x()), m_right(0),
      m_width(width)
{
    setObjectName(name);
    setFont(font);
    setTextFormat(Qt::PlainText);
    setAlignment((anchor == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    move(topLeft);
    // Without a width the right edge comes from the first text: left 10 and a 40-pixel hint end at
    // 50.
    m_right = m_left + (m_width > 0 ? m_width : sizeHint().width());
    fit();
}

void ViewLabel::setCaption(const QString& text)
{
    // Most ticks bring the text the label already shows: nothing to measure.
    if (text == this->text())
        return;
    setText(text);
    fit();
}

void ViewLabel::anchorRightAt(int x)
{
    m_anchor = Anchor::Right;
    m_right = x;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fit();
}

void ViewLabel::fit()
{
    const QSize hint = sizeHint();
    const int height = std::max(hint.height(), fontMetrics().height());
    switch (m_anchor) {
    case Anchor::Left:
        setGeometry(m_left, y(), std::max(m_width, hint.width()), height);
        break;
    case Anchor::Right: {
        const int width = std::max(m_width, hint.width());
        setGeometry(m_right - width, y(), width, height);
        break;
    }
    case Anchor::Fixed: {
        // Down to three quarters of the size; smaller would not be legible.
        QFont f = m_font;
        // For a 16-pixel font the floor is 12: the loop shrinks one pixel at a time while the text
        // is wider than m_width and stops at 12 even if it still overflows. Starting each time
        // from m_font lets a shorter text get its full size back.
        const int smallest = m_font.pixelSize() * 3 / 4;
        while (f.pixelSize() > smallest && QFontMetrics(f).horizontalAdvance(text()) > m_width)
            f.setPixelSize(f.pixelSize() - 1);
        setFont(f);
        setGeometry(m_left, y(), m_width, height);
        break;
    }
    }
}
