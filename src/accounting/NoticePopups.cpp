/*
 * Sends a notice first to the desktop notices under this object's kind and criticality, handing
 * over the window as the way to open it. The alarm dialog and the line question go straight to the
 * wrapped windows.
 */
#include "accounting/NoticePopups.h"

NoticePopups::NoticePopups(InfoPopups& windows, DesktopNotices& notices, NoticeKind kind,
                           std::function<bool()> critical)
    : m_windows(windows), m_notices(notices), m_kind(kind), m_critical(std::move(critical))
{
}

void NoticePopups::showNotice(const QString& text, int timeOutSec)
{
    // An empty critical callback counts as not critical. The text and seconds are captured by
    // value for whenever tell runs the window opener.
    m_notices.tell(
        m_kind, text, m_critical && m_critical(),
        [&windows = m_windows, text, timeOutSec] { windows.showNotice(text, timeOutSec); });
}

void NoticePopups::showAlarmDialog(const QString& text, int timeOutSec,
                                   std::weak_ptr<AlarmDialogActions> actions)
{
    m_windows.showAlarmDialog(text, timeOutSec, std::move(actions));
}

void NoticePopups::showLineQuestion(const QString& text, int timeOutSec,
                                    std::weak_ptr<AlarmDialogActions> actions)
{
    m_windows.showLineQuestion(text, timeOutSec, std::move(actions));
}
