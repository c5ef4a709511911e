#pragma once

#include "ui/PopupDialog.h"

#include <memory>

class AlarmDialogActions;
class QPushButton;

// The alarm dialog: "切断する" (the default button, also Enter) and "時間延長".
// Its answers, and the end of its count-down, go to the alarm, which decides
// what they do; the window then closes.
class InfoDialog2 final : public PopupDialog {
    Q_OBJECT
public:
    InfoDialog2(SoundService& sound, QWidget* parent, std::weak_ptr<AlarmDialogActions> actions);

    QPushButton* OKButton() const { return m_disconnect; }
    QPushButton* cmdContinue() const { return m_extend; }

protected:
    void timedOut() override;

private:
    void answer(void (AlarmDialogActions::*what)());

    std::weak_ptr<AlarmDialogActions> m_actions;
    QPushButton* m_disconnect;
    QPushButton* m_extend;
};
