#pragma once

#include <QLabel>

// A label of a view that sizes itself to its text. A right-anchored label
// keeps its right edge, so figures of changing length stay aligned; a fixed
// label keeps its width and sets a text too long for it a little smaller,
// cutting only what still does not fit.
class ViewLabel : public QLabel {
public:
    enum class Anchor { Left, Right, Fixed };

    // topLeft in pixels of the parent; width is the least width (the width of
    // a fixed label); a right-anchored label ends at topLeft + width, or at
    // the end of its first text when no width is given.
    ViewLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
              QPoint topLeft, int width, Anchor anchor);

    void setCaption(const QString& text);
    int rightEdge() const { return m_right; }
    // Turns the label into a right-anchored one ending at x.
    void anchorRightAt(int x);

private:
    void fit();

    QFont m_font;
    Anchor m_anchor;
    int m_left;
    int m_right;
    int m_width;
};
