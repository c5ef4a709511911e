#include "ui/OptionsTextBox.h"

#include "ui/OptionsRules.h"

#include <QKeyEvent>

namespace {

// The character a key stands for, as the number rules see it.
QChar typedChar(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    default:
        return event->text().isEmpty() ? QChar() : event->text().at(0);
    }
}

// Keys that only move the cursor or the focus.
bool isNavigation(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
        return true;
    default:
        return event->text().isEmpty() && event->key() != Qt::Key_Backspace &&
               event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter;
    }
}

} // namespace

OptionsTextBox::OptionsTextBox(QWidget* parent, const QString& name, Kind kind, int maxLength)
    : QLineEdit(parent), m_kind(kind)
{
    setObjectName(name);
    if (maxLength > 0)
        setMaxLength(maxLength);
    if (kind != Kind::Free)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void OptionsTextBox::NumTextFix()
{
    const OptionsRules::Fixed fixed = OptionsRules::NumTextFix(text());
    if (fixed.text != text())
        setText(fixed.text);
    if (fixed.select)
        selectAll();
}

void OptionsTextBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete && isNavigation(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Delete types no character but edits the text: let it through in every box.
    if (m_kind == Kind::Free || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        emit keyTyped();
        return;
    }
    const QChar typed = typedChar(event);
    switch (m_kind == Kind::Decimal ? OptionsRules::DecimalKeyFilter(typed)
                                    : OptionsRules::NumKeyFilter(typed)) {
    case OptionsRules::KeyAction::Accept:
        QLineEdit::keyPressEvent(event);
        break;
    case OptionsRules::KeyAction::NextControl:
        event->accept(); // Enter never reaches the default button
        focusNextChild();
        break;
    case OptionsRules::KeyAction::SelectAll:
        event->accept();
        selectAll();
        break;
    case OptionsRules::KeyAction::Drop:
        event->accept();
        break;
    }
    emit keyTyped();
}

void OptionsTextBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    emit clicked();
}

void OptionsTextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window coming forward is no leaving of the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left();
}
