#pragma once

#include "ui/PopupDialog.h"

#include <memory>

class AlarmDialogActions;
class QPushButton;

// The alarm dialog: "切断する" (the default button, also Enter) and "時間延長".
// Its answers, and the end of its count-down, go to the alarm, which decides
// what they do; the window then closes.
//
// As the volume alarm's question it reads "切断する" and "切断しない": the
// default button keeps the line, as a question that can cut a paid line
// should, and a line beneath the question counts down the seconds until the
// count-down hangs up.
class InfoDialog2 final : public PopupDialog {
    Q_OBJECT
public:
    enum class Kind { TimeAlarm, LineQuestion };

    InfoDialog2(SoundService& sound, QWidget* parent, std::weak_ptr<AlarmDialogActions> actions,
                Kind kind = Kind::TimeAlarm);

    QPushButton* OKButton() const { return m_disconnect; }
    QPushButton* cmdContinue() const { return m_extend; }

protected:
    void counted() override;
    void timedOut() override;

private:
    void answer(void (AlarmDialogActions::*what)());

    std::weak_ptr<AlarmDialogActions> m_actions;
    Kind m_kind;
    QPushButton* m_disconnect;
    QPushButton* m_extend;
};
