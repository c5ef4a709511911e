#pragma once

#include <QString>
#include <memory>

class AlarmDialogActions;

// The pop-up windows the accounting logic raises. Each call opens a new
// window that does not block the caller; several may be open at once, each
// closing by itself after its own count-down. Texts may hold CR LF for a
// second line; every window is captioned with the application title and
// centred on the screen.
class InfoPopups {
public:
    virtual ~InfoPopups() = default;

    // A notice with an OK button.
    virtual void showNotice(const QString& text, int timeOutSec) = 0;
    // The alarm dialog with "切断する" (the default button) and "時間延長". Its
    // answers go to actions while they still exist; a window whose alarm is
    // gone only closes.
    virtual void showAlarmDialog(const QString& text, int timeOutSec,
                                 std::weak_ptr<AlarmDialogActions> actions) = 0;
    // A question that can cut a paid line, with "切断する" and "切断しない"
    // (extendPressed): the default button keeps the line, and the seconds
    // left until the count-down hangs up are shown.
    virtual void showLineQuestion(const QString& text, int timeOutSec,
                                  std::weak_ptr<AlarmDialogActions> actions) = 0;
};
