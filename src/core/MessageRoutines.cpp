#include "core/MessageRoutines.h"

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

void PlayBeep(SoundService& sound, int type)
{
    sound.play(type);
}

} // namespace vx3defmd
