#pragma once

// What the alarm dialog's buttons and its count-down ask of the alarm. The
// dialog only forwards; the alarm decides what each answer does.
class AlarmDialogActions {
public:
    virtual ~AlarmDialogActions() = default;

    // "切断する" or Enter: hang up every connected line.
    virtual void disconnectPressed() = 0;
    // "時間延長": the next alarm falls due after the extension interval from now.
    virtual void extendPressed() = 0;
    // Nobody answered before the count-down ran out: hang up unless the alarm
    // extends itself automatically.
    virtual void timedOut() = 0;
};
