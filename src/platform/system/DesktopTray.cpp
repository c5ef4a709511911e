/*
 * Puts the two tray kinds behind one TrayService. Each member's signals are re-emitted as this
 * object's own. A new icon goes to the StatusNotifierItem tray when that tray reports itself
 * available, and to the XEmbed one otherwise; every later call on the icon follows it to the tray
 * that holds it.
 */
#include "platform/system/DesktopTray.h"

DesktopTray::DesktopTray(QObject* parent) : TrayService(parent)
{
    relay(m_sni);
    relay(m_xembed);
    // Without a watcher, start looking for an XEmbed tray at once.
    isAvailable();
}

DesktopTray::~DesktopTray() = default;

void DesktopTray::relay(TrayService& tray)
{
    connect(&tray, &TrayService::leftPressed, this, &TrayService::leftPressed);
    connect(&tray, &TrayService::rightPressed, this, &TrayService::rightPressed);
    connect(&tray, &TrayService::menuAboutToShow, this, &TrayService::menuAboutToShow);
    connect(&tray, &TrayService::trayAppeared, this, &TrayService::trayAppeared);
}

// Qt's tray is not asked while a watcher is there (see QtTray).
bool DesktopTray::isAvailable() const
{
    return m_sni.isAvailable() || m_xembed.isAvailable();
}

bool DesktopTray::add(quintptr owner, int id, const QIcon& icon, const QString& tip)
{
    if (m_sni.isAvailable())
        return m_sni.add(owner, id, icon, tip);
    return m_xembed.add(owner, id, icon, tip);
}

// Any icon the StatusNotifierItem tray does not hold goes to XEmbed, even one never added, so a
// watcher that appears later leaves existing icons where they are.
TrayService& DesktopTray::holder(quintptr owner, int id)
{
    if (m_sni.has(owner, id))
        return m_sni;
    return m_xembed;
}

bool DesktopTray::modify(quintptr owner, int id, const QIcon& icon, const QString& tip)
{
    return holder(owner, id).modify(owner, id, icon, tip);
}

bool DesktopTray::remove(quintptr owner, int id)
{
    return holder(owner, id).remove(owner, id);
}

void DesktopTray::setMenu(quintptr owner, int id, QMenu* menu)
{
    holder(owner, id).setMenu(owner, id, menu);
}
