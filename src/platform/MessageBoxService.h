#pragma once

#include <QString>

class QWidget;

// Message boxes with the classic style numbers: buttons (0 OK, 4 Yes/No) plus an
// icon (16 stop, 32 question, 48 exclamation, 64 information). Answers: 1 OK,
// 6 Yes, 7 No, 0 when no box could be shown, -1 when the box was taken down
// without an answer because the program is ending (a termination signal, the
// end of the session): that is no one's answer.
class MessageBoxService {
public:
    enum Style {
        OkOnly = 0,
        YesNo = 4,
        Stop = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64
    };
    enum Answer { Unanswered = -1, Failed = 0, Ok = 1, Yes = 6, No = 7 };

    virtual ~MessageBoxService() = default;
    // Shows a modal, topmost box and waits for the answer. The owner, which may
    // be null, only says where the box appears: the box is never a child of it,
    // so a window that closes or deletes itself meanwhile cannot take the box
    // with it.
    virtual int show(const QString& text, int style, const QString& title, QWidget* owner) = 0;
};
