#pragma once

#include "accounting/InfoPopups.h"
#include "core/DesktopNotices.h"

#include <functional>

// The pop-ups of one kind of notice: a notice, which asks nothing, goes
// through the desktop notices, and its window is opened only when boxes are
// chosen or the notification was not shown. The alarm dialog and the line
// question ask, and always open their windows.
class NoticePopups final : public InfoPopups {
public:
    // critical says at the moment of a notice whether it is critical; none: never.
    NoticePopups(InfoPopups& windows, DesktopNotices& notices, NoticeKind kind,
                 std::function<bool()> critical = {});

    void showNotice(const QString& text, int timeOutSec) override;
    void showAlarmDialog(const QString& text, int timeOutSec,
                         std::weak_ptr<AlarmDialogActions> actions) override;
    void showLineQuestion(const QString& text, int timeOutSec,
                          std::weak_ptr<AlarmDialogActions> actions) override;

private:
    InfoPopups& m_windows;
    DesktopNotices& m_notices;
    NoticeKind m_kind;
    std::function<bool()> m_critical;
};
