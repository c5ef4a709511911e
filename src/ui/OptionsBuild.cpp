/*
 * Creates and places the widgets of the options pages, turning every position and size given in
 * twips into pixels through Twips and giving each widget its object name. Labels get the dialog
 * font and plain text and size themselves to it. Check boxes and option buttons also size
 * themselves to their text, while frames, push buttons and number boxes get the size passed in.
 * row then lays captions and already-made controls side by side on one line. Each widget belongs
 * to the parent passed in; the builder keeps only the font.
 */
#include "ui/OptionsBuild.h"

#include "common/Twips.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFonts.h"
#include "ui/ViewFrame.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A number box is wide enough for its longest number and a little margin.
int numberBoxWidth(int maxLength)
{
    // Seven pixels per character plus 14 of margin: a 4-character box is 42 pixels, which is 630
    // twips at 15 to a pixel.
    return Twips::fromPixels(7 * maxLength + 14);
}

// Names and moves a check box or option button, then sizes it to its text.
template <class Button> Button* placed(Button* b, const QString& name, int left, int top)
{
    b->setObjectName(name);
    b->move(Twips::point(left, top));
    b->adjustSize();
    return b;
}

} // namespace

// The desktop's Japanese fonts run wider than the ones this layout was made
// for; a size smaller than the views' 9 points keeps the longest texts inside
// their frames.
OptionsBuild::OptionsBuild() : m_font(ViewFonts::proportionalJapanese(8.25)) {}

ViewFrame* OptionsBuild::frame(QWidget* parent, const QString& name, const QString& caption,
                               int left, int top, int width, int height) const
{
    return new ViewFrame(parent, name, caption, Twips::rect(left, top, width, height), m_font);
}

QLabel* OptionsBuild::label(QWidget* parent, const QString& text, int left, int top,
                            const QString& name) const
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFont(m_font);
    l->move(Twips::point(left, top));
    l->adjustSize();
    return l;
}

QCheckBox* OptionsBuild::check(QWidget* parent, const QString& name, const QString& text, int left,
                               int top) const
{
    return placed(new QCheckBox(text, parent), name, left, top);
}

QRadioButton* OptionsBuild::option(QWidget* parent, const QString& name, const QString& text,
                                   int left, int top) const
{
    return placed(new QRadioButton(text, parent), name, left, top);
}

QPushButton* OptionsBuild::button(QWidget* parent, const QString& name, const QString& text,
                                  int left, int top, int width, int height) const
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Without auto-default, a focused button does not become the one Enter presses in the dialog.
    b->setAutoDefault(false);
    b->setGeometry(Twips::rect(left, top, width, height));
    return b;
}

OptionsTextBox* OptionsBuild::numberBox(QWidget* parent, const QString& name, int maxLength,
                                        bool fixOnLeave) const
{
    auto* box = new OptionsTextBox(parent, name, OptionsTextBox::Kind::Number, maxLength);
    // Pages that check the box themselves pass false and connect its left signal on their own.
    if (fixOnLeave)
        QObject::connect(box, &OptionsTextBox::left, box, &OptionsTextBox::NumTextFix);
    box->resize(Twips::size(numberBoxWidth(maxLength), kBoxHeight));
    return box;
}

OptionsTextBox* OptionsBuild::decimalBox(QWidget* parent, const QString& name, int widthChars) const
{
    auto* box = new OptionsTextBox(parent, name, OptionsTextBox::Kind::Decimal);
    box->resize(Twips::size(numberBoxWidth(widthChars), kBoxHeight));
    return box;
}

int OptionsBuild::row(QWidget* parent, int left, int top, std::initializer_list<Item> items) const
{
    // Only the top and height of this rectangle are used; x runs in pixels from its left edge.
    const QRect line = Twips::rect(left, top, 0, kBoxHeight);
    int x = line.left();
    for (const Item& item : items) {
        QWidget* w = nullptr;
        // A caption becomes a new label at 0,0 and is moved into place below like any control.
        if (const auto* text = std::get_if<QString>(&item))
            w = label(parent, *text, 0, 0);
        else
            w = std::get<QWidget*>(item);
        // Centres each item on the line: on the 20-pixel line of kBoxHeight, a 14-pixel label sits
        // 3 pixels below the top.
        w->move(x, line.top() + (line.height() - w->height()) / 2);
        x += w->width() + Twips::toPixels(kGap);
    }
    // x includes the gap after the last item, so the returned edge already leaves room before
    // whatever comes next.
    return Twips::fromPixels(x);
}

int OptionsBuild::checkedIndex(const QRadioButton* const* buttons, int count)
{
    // Returns the first checked button, or -1 when none is checked or count is 0.
    for (int i = 0; i < count; ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return -1;
}
