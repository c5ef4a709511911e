/*
 * Builds the alarm dialog and routes its outcomes to an AlarmDialogActions held weakly. Both
 * buttons go through answer(), which asks beginAnswer first, calls the chosen member function on
 * the alarm if it still exists, then finishes. The dialog's kind decides the second button's text,
 * which button is the default, and whether a note counts down the seconds. When the count-down
 * ends, timedOut forwards the event to the alarm.
 */
#include "ui/InfoDialog2.h"

#include "accounting/AlarmDialogActions.h"
#include "common/Twips.h"

#include <QPushButton>

InfoDialog2::InfoDialog2(SoundService& sound, QWidget* parent,
                         std::weak_ptr<AlarmDialogActions> actions, Kind kind)
    : PopupDialog(sound, parent, 4005, 1815), m_actions(std::move(actions)), m_kind(kind),
      m_disconnect(new QPushButton(QStringLiteral("切断する"), this)),
      m_extend(new QPushButton(kind == Kind::LineQuestion ? QStringLiteral("切断しない")
                                                          : QStringLiteral("時間延長"),
                               this))
{
    placeContent(Twips::rect(120, 180, 480, 480), Twips::rect(720, 240, 2835, 795));
    m_disconnect->setGeometry(Twips::rect(660, 1320, 1215, 375));
    m_extend->setGeometry(Twips::rect(2220, 1320, 1215, 375));
    // Enter always means the default button, wherever the focus is.
    m_disconnect->setAutoDefault(false);
    m_extend->setAutoDefault(false);
    // As the line question the default keeps the line, so Enter never hangs up.
    QPushButton* byDefault = kind == Kind::LineQuestion ? m_extend : m_disconnect;
    byDefault->setDefault(true);
    byDefault->setFocus();
    if (kind == Kind::LineQuestion)
        placeNote(Twips::rect(720, 1050, 2835, 255)); // between the question and the buttons
    connect(m_disconnect, &QPushButton::clicked, this,
            [this] { answer(&AlarmDialogActions::disconnectPressed); });
    connect(m_extend, &QPushButton::clicked, this,
            [this] { answer(&AlarmDialogActions::extendPressed); });
}

// Once beginAnswer allows the answer, an alarm that no longer exists gets no call, but the window
// still finishes.
void InfoDialog2::answer(void (AlarmDialogActions::*what)())
{
    if (!beginAnswer())
        return;
    if (const auto actions = m_actions.lock())
        ((*actions).*what)();
    finish();
}

void InfoDialog2::counted()
{
    // Only the line question has a note, so the time alarm ignores each count.
    if (m_kind == Kind::LineQuestion)
        setNote(QStringLiteral("あと %1 秒で切断します").arg(secondsLeft()));
}

void InfoDialog2::timedOut()
{
    if (const auto actions = m_actions.lock())
        actions->timedOut();
}
