#pragma once

#include "core/MessageRoutines.h"

#include <QRect>

class QWidget;

// Window routines every window shares; the message and sound routines, which
// need no widgets, come along from core/MessageRoutines.h.
namespace vx3defmd {

// Keeps the window above ordinary windows, or not, without moving it.
void SetTopMost(QWidget* window, bool flag);
bool isTopMost(const QWidget* window);
// Where a window lying partly off a screen of the given size is moved to:
// a window past the right (bottom) edge is centred, one past the left (top)
// edge starts at the middle of the screen.
QRect fitInScreenRect(const QRect& window, const QSize& screen);
void FitInScreen(QWidget* window);
// Lets the user move a window without a title bar while the left button is down.
void DragMove(QWidget* window);
// Brings an open window to the front, where a second one of its kind would
// have opened; false when there is none (null, or deleted: a QPointer).
bool BringForward(QWidget* window);

} // namespace vx3defmd
