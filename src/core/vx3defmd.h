#pragma once

#include <QRect>
#include <QString>

class MessageBoxService;
class SoundService;
class QWidget;

// Window and message routines every window shares.
namespace vx3defmd {

inline const QString kAppTitle = QStringLiteral("Tessa");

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
// A modal, topmost message box captioned with the application title unless a
// title is given, appearing on the owner's screen (never owned by it). Answers
// 1 OK, 6 Yes, 7 No, 0 when no box could be shown, -1 when the program's end
// took the box down unanswered.
int ApiMsgBox(MessageBoxService& boxes, const QString& text, int style, const QString& title = {},
              QWidget* owner = nullptr);
void PlayBeep(SoundService& sound, int type);

} // namespace vx3defmd
