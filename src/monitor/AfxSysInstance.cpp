#include "monitor/AfxSys.h"

#include "core/MdMain.h"
#include "core/Md_Tsl.h"
#include "core/vx3defmd.h"
#include "platform/Clock.h"
#include "platform/InstanceChannel.h"
#include "ui/ViewForm.h"

#include <QWidget>

bool AfxSys::Form_Initialize()
{
    if (m_channel.claim())
        return true;
    m_channel.send(QStringLiteral("exec"), 1000);
    m_md.platform.clock.sleepMs(1000);
    return false;
}

bool AfxSys::LinkExecute(const QString& command)
{
    if (command.left(4).toLower() != QStringLiteral("exec"))
        return false;
    if (m_view && !Md_Tsl::DialogOpen(m_view.get())) {
        setViewVisible(true);
        vx3defmd::SetTopMost(m_view->window(), true);
        m_view->window()->raise();
        m_view->window()->activateWindow();
    }
    return true;
}
