#pragma once

#include <QString>

class DesktopNotices;
class MessageBoxService;
class SoundService;
class QWidget;

// The message and sound routines of vx3defmd: they need no widgets, so the
// logic without windows uses them as well. The window routines are in
// ui/vx3defmd.h.
namespace vx3defmd {

inline const QString kAppTitle = QStringLiteral("Tessa");

// A modal, topmost message box captioned with the application title unless a
// title is given, appearing on the owner's screen (never owned by it). Answers
// 1 OK, 6 Yes, 7 No, 0 when no box could be shown, -1 when the program's end
// took the box down unanswered.
int ApiMsgBox(MessageBoxService& boxes, const QString& text, int style, const QString& title = {},
              QWidget* owner = nullptr);
// The message routine of the objects that report by themselves. A question is
// a box. A notice, which asks nothing, goes through the desktop notices: one
// with the stop icon is a failure to save, made critical; any other tells what
// a closing did. Answers as ApiMsgBox; a notice sent as a notification answers
// OK at once.
int ApiReport(MessageBoxService& boxes, DesktopNotices& notices, const QString& text, int style);
void PlayBeep(SoundService& sound, int type);

} // namespace vx3defmd
