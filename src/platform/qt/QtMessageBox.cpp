#include "platform/qt/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

int QtMessageBox::show(const QString& text, int style, const QString& title, QWidget* owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Failed;
    // Never a child of the owner: the splash, a pop-up or a view may delete
    // itself while the box is open, and would then delete the box as well.
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (style & 0x70) {
    case Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    const bool yesNo = (style & 0x0F) == YesNo;
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const QPointer<QWidget> near(owner);
    if (QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen()) {
        box.adjustSize();
        box.move(screen->geometry().center() - box.rect().center());
    }
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    // Escape and the window's close button press No (or OK); a box left
    // without any button pressed was taken down by the program's end.
    QAbstractButton* pressed = box.clickedButton();
    if (!pressed)
        return Unanswered;
    if (yesNo)
        return box.standardButton(pressed) == QMessageBox::Yes ? Yes : No;
    return Ok;
}
