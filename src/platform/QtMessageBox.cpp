/*
 * Shows a blocking, application-modal message box through Qt Widgets, taking the icon from the
 * bits under 0x70 of the style and the buttons from those under 0x0F; without a QApplication it
 * answers Failed.
 */
#include "platform/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

int QtMessageBox::show(const QString& text, int style, const QString& title, QWidget* owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Failed;
    QMessageBox box(owner);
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
    // Only YesNo gets two buttons; any other button value shows a single OK.
    const bool yesNo = (style & 0x0F) == YesNo;
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.show();
    box.raise();
    box.activateWindow();
    const int r = box.exec();
    // Any result other than the Yes button, however the box was closed, answers No.
    if (yesNo)
        return r == QMessageBox::Yes ? Yes : No;
    return Ok;
}
