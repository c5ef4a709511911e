#pragma once

#include "ui/PopupDialog.h"

class QPushButton;

// A notice with an OK button that closes by itself when its count-down ends.
class InfoDialog final : public PopupDialog {
    Q_OBJECT
public:
    InfoDialog(SoundService& sound, QWidget* parent);

    QPushButton* OKButton() const { return m_ok; }

private:
    QPushButton* m_ok;
};
