#include "core/MessageRoutines.h"

#include "core/DesktopNotices.h"
#include "platform/MessageBoxService.h"
#include "platform/SoundService.h"

#include <QCoreApplication>

namespace vx3defmd {

int ApiMsgBox(MessageBoxService& boxes, const QString& text, int style, const QString& title,
              QWidget* owner)
{
    const QString caption = title.isEmpty() ? kAppTitle : title;
    // No window is taken as the owner on the caller's behalf: the active window
    // may be the splash, which deletes itself while the box is open.
    QCoreApplication::processEvents();
    const int r = boxes.show(text, style, caption, owner);
    if (r == MessageBoxService::Failed)
        boxes.show(QStringLiteral("API MessageBox の呼び出しに失敗\r\nリソース不足？"),
                   MessageBoxService::Information, QStringLiteral("Error"), nullptr);
    return r;
}

int ApiReport(MessageBoxService& boxes, DesktopNotices& notices, const QString& text, int style)
{
    const bool notice = (style & 0x0F) == MessageBoxService::OkOnly;
    if (!notice || !notices.chosen())
        return ApiMsgBox(boxes, text, style);
    const bool failure = (style & 0xF0) == MessageBoxService::Stop;
    notices.tell(failure ? NoticeKind::SaveFailed : NoticeKind::Closing, text, failure,
                 [&boxes, text, style] { ApiMsgBox(boxes, text, style); });
    return MessageBoxService::Ok;
}

void PlayBeep(SoundService& sound, int type)
{
    sound.play(type);
}

} // namespace vx3defmd
