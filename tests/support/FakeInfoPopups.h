/*
 * Stands in for InfoPopups in tests by appending each notice, alarm dialog and line question to
 * shown, stamped with the injected clock's time at the moment of the call. A test reads the texts
 * or times back as lists, answers a dialog through the weak action pointer recorded with it, and
 * can set onShow to react as each entry is added.
 */
#pragma once

#include "accounting/AlarmDialogActions.h"
#include "accounting/InfoPopups.h"
#include "platform/Clock.h"

#include <QList>
#include <QStringList>
#include <functional>

// Records every pop-up with the moment it was raised; the alarm dialog's
// answers can be given through the recorded actions.
class FakeInfoPopups final : public InfoPopups {
public:
    struct Shown {
        QString text;
        int timeOutSec = 0;
        bool alarmDialog = false;
        DateTime at;
        std::weak_ptr<AlarmDialogActions> actions;
        bool keepsTheLineByDefault = false; // the line question
    };

    explicit FakeInfoPopups(const Clock& clock) : m_clock(clock) {}

    void showNotice(const QString& text, int timeOutSec) override
    {
        shown.append({text, timeOutSec, false, m_clock.now(), {}});
        // Called after the append, so the hook already sees the new entry in shown.
        if (onShow)
            onShow();
    }
    void showAlarmDialog(const QString& text, int timeOutSec,
                         std::weak_ptr<AlarmDialogActions> actions) override
    {
        shown.append({text, timeOutSec, true, m_clock.now(), std::move(actions)});
        if (onShow)
            onShow();
    }

    void showLineQuestion(const QString& text, int timeOutSec,
                          std::weak_ptr<AlarmDialogActions> actions) override
    {
        // A line question is recorded as an alarm dialog too, told apart only by
        // keepsTheLineByDefault being true.
        shown.append({text, timeOutSec, true, m_clock.now(), std::move(actions), true});
        if (onShow)
            onShow();
    }

    QStringList texts() const
    {
        QStringList t;
        for (const Shown& s : shown)
            t.append(s.text);
        return t;
    }
    QStringList times() const
    {
        QStringList t;
        for (const Shown& s : shown)
            t.append(s.at.toText());
        return t;
    }

    QList<Shown> shown;
    std::function<void()> onShow;

private:
    // Held by reference: the clock must outlive this fake.
    const Clock& m_clock;
};
