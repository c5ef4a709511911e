/*
 * Opens each pop-up as a new child of the hidden m_owner and hands it the text, the program title
 * and the time-out. openWindows lists those children that are still visible.
 */
#include "ui/InfoDialogPopups.h"

#include "ui/InfoDialog.h"
#include "ui/InfoDialog2.h"
#include "ui/vx3defmd.h"

InfoDialogPopups::InfoDialogPopups(SoundService& sound) : m_sound(sound) {}

void InfoDialogPopups::showNotice(const QString& text, int timeOutSec)
{
    // The returned pointer is not kept; the dialog lives on as m_owner's child until it closes.
    auto* dialog = new InfoDialog(m_sound, &m_owner); // deletes itself when closed
    dialog->SetDlgItems(text, vx3defmd::kAppTitle, timeOutSec, -1, -1);
}

void InfoDialogPopups::showAlarmDialog(const QString& text, int timeOutSec,
                                       std::weak_ptr<AlarmDialogActions> actions)
{
    auto* dialog = new InfoDialog2(m_sound, &m_owner, std::move(actions));
    dialog->SetDlgItems(text, vx3defmd::kAppTitle, timeOutSec, -1, -1);
}

void InfoDialogPopups::showLineQuestion(const QString& text, int timeOutSec,
                                        std::weak_ptr<AlarmDialogActions> actions)
{
    auto* dialog =
        new InfoDialog2(m_sound, &m_owner, std::move(actions), InfoDialog2::Kind::LineQuestion);
    dialog->SetDlgItems(text, vx3defmd::kAppTitle, timeOutSec, -1, -1);
}

QList<PopupDialog*> InfoDialogPopups::openWindows() const
{
    QList<PopupDialog*> open;
    // Only direct children are checked, and hidden ones are left out, so a window that closed but
    // still exists is not listed.
    for (PopupDialog* w : m_owner.findChildren<PopupDialog*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            open.append(w);
    return open;
}
