#include "platform/qt/QtTray.h"

#include <QCursor>
#include <QSystemTrayIcon>

QtTray::QtTray(QObject* parent, int pollMs) : TrayService(parent)
{
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &QtTray::poll);
}

QtTray::~QtTray() = default;

bool QtTray::isAvailable() const
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    // Whoever finds no tray will want to know when one comes (back).
    if (!available && !m_poll.isActive())
        m_poll.start();
    return available;
}

void QtTray::poll()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_poll.stop();
    emit trayAppeared();
}

bool QtTray::add(quintptr owner, int id, const QIcon& icon, const QString& tip)
{
    const Key key{owner, id};
    if (m_icons.count(key) || !isAvailable())
        return false;
    auto tray = std::make_unique<QSystemTrayIcon>(icon);
    tray->setToolTip(tip);
    connect(tray.get(), &QSystemTrayIcon::activated, this,
            [this, owner, id](QSystemTrayIcon::ActivationReason reason) {
                // Both tray protocols report a press of the left button as Trigger
                // and one of the right button as Context.
                if (reason == QSystemTrayIcon::Trigger)
                    emit leftPressed(owner, id);
                else if (reason == QSystemTrayIcon::Context)
                    emit rightPressed(owner, id, QCursor::pos());
            });
    tray->show();
    m_icons.emplace(key, std::move(tray));
    return true;
}

bool QtTray::modify(quintptr owner, int id, const QIcon& icon, const QString& tip)
{
    const auto it = m_icons.find(Key{owner, id});
    if (it == m_icons.end())
        return false;
    QSystemTrayIcon& tray = *it->second;
    // Every tick sends the picture and tip again; only changes reach the desktop.
    if (tray.icon().cacheKey() != icon.cacheKey())
        tray.setIcon(icon);
    if (tray.toolTip() != tip)
        tray.setToolTip(tip);
    return true;
}

bool QtTray::remove(quintptr owner, int id)
{
    const auto it = m_icons.find(Key{owner, id});
    if (it == m_icons.end())
        return false;
    it->second->hide();
    m_icons.erase(it);
    return true;
}
