#pragma once

#include "accounting/InfoPopups.h"

#include <QStringList>

// Records the notices and alarm dialogs instead of showing windows.
class FakePopups final : public InfoPopups {
public:
    void showNotice(const QString& text, int) override { notices << text; }
    void showAlarmDialog(const QString& text, int, std::weak_ptr<AlarmDialogActions> a) override
    {
        dialogs << text;
        lastActions = std::move(a);
    }
    QStringList notices;
    QStringList dialogs;
    std::weak_ptr<AlarmDialogActions> lastActions;
};
