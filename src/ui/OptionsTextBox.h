#pragma once

#include <QLineEdit>

// A text box of the options dialog. A number box lets only digits in, takes
// Enter itself to move the focus on and selects its text on "."; a decimal
// box is a number box that takes "." as a character; a free box takes any
// key. All report every key (for the Apply button), a click into them and the
// focus leaving them.
class OptionsTextBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Free, Number, Decimal };

    OptionsTextBox(QWidget* parent, const QString& name, Kind kind, int maxLength = 0);

    // The number check: a text that is no plain whole number is put right,
    // "0" (selected) in place of one that is no number at all.
    void NumTextFix();

signals:
    void keyTyped();
    void clicked();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Kind m_kind;
};
