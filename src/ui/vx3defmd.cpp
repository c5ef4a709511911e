#include "ui/vx3defmd.h"

#include "platform/DisplayChoice.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Moves a window with the pointer until the left button is released; used
// where the window system offers no interactive move.
class ManualDrag : public QObject {
public:
    explicit ManualDrag(QWidget* w) : QObject(w), m_window(w), m_offset(QCursor::pos() - w->pos())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) {
            m_window->move(QCursor::pos() - m_offset);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_offset;
};

} // namespace

namespace vx3defmd {

bool isTopMost(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetTopMost(QWidget* window, bool flag)
{
    if (!window || isTopMost(window) == flag)
        return;
    // The compositor alone decides what stays on top on Wayland; changing the
    // flag there would only unmap the window and map it again elsewhere.
    if (!DisplayChoice::placesWindows(QGuiApplication::platformName()))
        return;
    const bool visible = window->isVisible();
    const QPoint pos = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, flag); // hides the window
    window->move(pos);
    if (visible)
        window->show();
}

QRect fitInScreenRect(const QRect& w, const QSize& screen)
{
    const int width = screen.width();
    const int height = screen.height();
    const int right = w.x() + w.width();
    const int bottom = w.y() + w.height();
    int left = w.x();
    int top = w.y();
    if (right > width)
        left = (width - w.width()) / 2;
    else if (left < 0)
        left = width / 2;
    if (bottom > height)
        top = (height - w.height()) / 2;
    else if (top < 0)
        top = height / 2;
    return QRect(left, top, w.width(), w.height());
}

void FitInScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QRect fitted = fitInScreenRect(frame, screen->geometry().size());
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
    window->update();
}

void DragMove(QWidget* window)
{
    if (!window)
        return;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWindow* handle = window->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    new ManualDrag(window); // parented to the window, deletes itself on release
}

bool BringForward(QWidget* window)
{
    if (!window)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace vx3defmd
