#pragma once

#include "accounting/InfoPopups.h"

#include <QList>
#include <QWidget>

class PopupDialog;
class SoundService;

// The pop-ups as windows: InfoDialog for notices, InfoDialog2 for the alarm
// dialog. The windows it opens are its children; those still open when it
// ends are closed with it.
class InfoDialogPopups final : public InfoPopups {
public:
    explicit InfoDialogPopups(SoundService& sound);

    void showNotice(const QString& text, int timeOutSec) override;
    void showAlarmDialog(const QString& text, int timeOutSec,
                         std::weak_ptr<AlarmDialogActions> actions) override;
    void showLineQuestion(const QString& text, int timeOutSec,
                          std::weak_ptr<AlarmDialogActions> actions) override;

    // The windows shown and not yet closed, oldest first.
    QList<PopupDialog*> openWindows() const;

private:
    SoundService& m_sound;
    QWidget m_owner; // never shown
};
