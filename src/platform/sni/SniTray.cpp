/*
 * Implements TrayService with one StatusNotifierItem per (owner, id) key. Availability follows the
 * watcher service on the session bus: it is queried once at construction, then tracked through a
 * QDBusServiceWatcher. When a watcher registers, every existing item registers with it again. When
 * it leaves, the items are kept and trayLost is emitted. Item signals are relayed with their key.
 */
#include "platform/sni/SniTray.h"

#include "platform/sni/StatusNotifierItem.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace tessa::sni {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

bool watcherPresent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A blocking query; a failed reply reads as false, so the tray starts unavailable.
    return bus.isConnected() && bus.interface()->isServiceRegistered(kWatcher).value();
}

} // namespace

SniTray::SniTray(QObject* parent)
    : TrayService(parent), m_watch(kWatcher, QDBusConnection::sessionBus(),
                                   QDBusServiceWatcher::WatchForRegistration |
                                       QDBusServiceWatcher::WatchForUnregistration),
      m_watcher(watcherPresent()), m_theme(HicolorIcons::fromEnvironment())
{
    connect(&m_watch, &QDBusServiceWatcher::serviceRegistered, this, &SniTray::watcherRegistered);
    connect(&m_watch, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        m_watcher = false;
        emit trayLost();
    });
}

SniTray::~SniTray() = default;

void SniTray::watcherRegistered()
{
    // trayAppeared only fires on a change from absent to present; a watcher registering while one
    // is already known only brings the re-registration.
    const bool appeared = !m_watcher;
    m_watcher = true;
    for (auto& [key, item] : m_items)
        item->registerWithWatcher();
    if (appeared)
        emit trayAppeared();
}

bool SniTray::add(quintptr owner, int id, const QIcon& icon, const QString& tip)
{
    const Key key{owner, id};
    // Duplicate keys are refused, and so is adding while no watcher is present.
    if (m_items.count(key) || !m_watcher)
        return false;
    auto item = std::make_unique<StatusNotifierItem>(m_theme);
    // Without a session connection the item cannot be exported; it is destroyed here and false is
    // returned.
    if (!item->exported())
        return false;
    item->setIcon(icon);
    item->setToolTip(tip);
    connect(item.get(), &StatusNotifierItem::activated, this,
            [this, owner, id] { emit leftPressed(owner, id); });
    connect(item.get(), &StatusNotifierItem::contextMenuRequested, this,
            [this, owner, id](const QPoint& at) {
                // Some panels do not say where the pointer is.
                emit rightPressed(owner, id, at.isNull() ? QCursor::pos() : at);
            });
    connect(item.get(), &StatusNotifierItem::menuAboutToShow, this,
            [this, owner, id] { emit menuAboutToShow(owner, id); });
    // The item registers before it is moved into the map; moving the unique_ptr leaves the object
    // itself where it was.
    item->registerWithWatcher();
    m_items.emplace(key, std::move(item));
    return true;
}

bool SniTray::modify(quintptr owner, int id, const QIcon& icon, const QString& tip)
{
    const auto it = m_items.find(Key{owner, id});
    if (it == m_items.end())
        return false;
    it->second->setIcon(icon);
    it->second->setToolTip(tip);
    return true;
}

bool SniTray::remove(quintptr owner, int id)
{
    // Erasing destroys the item, whose destructor takes its objects off the bus.
    return m_items.erase(Key{owner, id}) > 0;
}

void SniTray::setMenu(quintptr owner, int id, QMenu* menu)
{
    const auto it = m_items.find(Key{owner, id});
    if (it != m_items.end())
        it->second->setMenu(menu);
}

} // namespace tessa::sni
