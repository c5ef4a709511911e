#include "ui/InfoDialog2.h"

#include "accounting/AlarmDialogActions.h"
#include "common/Twips.h"

#include <QPushButton>

InfoDialog2::InfoDialog2(SoundService& sound, QWidget* parent,
                         std::weak_ptr<AlarmDialogActions> actions)
    : PopupDialog(sound, parent, 4005, 1815), m_actions(std::move(actions)),
      m_disconnect(new QPushButton(QStringLiteral("切断する"), this)),
      m_extend(new QPushButton(QStringLiteral("時間延長"), this))
{
    placeContent(Twips::rect(120, 180, 480, 480), Twips::rect(720, 240, 2835, 795));
    m_disconnect->setGeometry(Twips::rect(660, 1320, 1215, 375));
    m_extend->setGeometry(Twips::rect(2220, 1320, 1215, 375));
    // Enter always means the default button, wherever the focus is.
    m_disconnect->setAutoDefault(false);
    m_extend->setAutoDefault(false);
    m_disconnect->setDefault(true);
    m_disconnect->setFocus();
    connect(m_disconnect, &QPushButton::clicked, this,
            [this] { answer(&AlarmDialogActions::disconnectPressed); });
    connect(m_extend, &QPushButton::clicked, this,
            [this] { answer(&AlarmDialogActions::extendPressed); });
}

void InfoDialog2::answer(void (AlarmDialogActions::*what)())
{
    if (!beginAnswer())
        return;
    if (const auto actions = m_actions.lock())
        ((*actions).*what)();
    finish();
}

void InfoDialog2::timedOut()
{
    if (const auto actions = m_actions.lock())
        actions->timedOut();
}
