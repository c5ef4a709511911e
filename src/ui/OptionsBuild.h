#pragma once

#include <QFont>
#include <QString>
#include <initializer_list>
#include <variant>

class OptionsTextBox;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class ViewFrame;

// Makes the controls of the options pages, placed in twips (15 to a pixel),
// in the dialog's font. Labels size themselves to their text.
class OptionsBuild {
public:
    OptionsBuild();

    const QFont& font() const { return m_font; }

    // The place of the checked one of count option buttons; -1 for none.
    static int checkedIndex(const QRadioButton* const* buttons, int count);

    ViewFrame* frame(QWidget* parent, const QString& name, const QString& caption, int left,
                     int top, int width, int height) const;
    QLabel* label(QWidget* parent, const QString& text, int left, int top,
                  const QString& name = {}) const;
    QCheckBox* check(QWidget* parent, const QString& name, const QString& text, int left,
                     int top) const;
    QRadioButton* option(QWidget* parent, const QString& name, const QString& text, int left,
                         int top) const;
    QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left,
                        int top, int width, int height = kButtonHeight) const;
    // A number box runs the number check when the focus leaves it, unless the
    // page checks it itself.
    OptionsTextBox* numberBox(QWidget* parent, const QString& name, int maxLength,
                              bool fixOnLeave = true) const;
    // A box for a decimal as wide as a number box of widthChars; the page
    // checks it and takes a text of any length, so that nothing typed or put
    // in is cut.
    OptionsTextBox* decimalBox(QWidget* parent, const QString& name, int widthChars) const;

    // One line of captions and controls side by side from left, on a line
    // kBoxHeight high at top, each centred on it; the controls are children of
    // parent already. Returns the right edge in twips.
    using Item = std::variant<QString, QWidget*>;
    int row(QWidget* parent, int left, int top, std::initializer_list<Item> items) const;

    static constexpr int kBoxHeight = 300;
    static constexpr int kButtonHeight = 360;
    static constexpr int kGap = 60; // between the items of a row

private:
    QFont m_font;
};
