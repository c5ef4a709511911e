#pragma once

#include "platform/TrayService.h"
#include "platform/sni/HicolorIcons.h"

#include <QDBusServiceWatcher>
#include <map>
#include <memory>
#include <utility>

namespace tessa::sni {

class StatusNotifierItem;

// Tray icons as StatusNotifierItems. The tray is there while a watcher
// (org.kde.StatusNotifierWatcher) is on the session bus; the icons register
// with every watcher that comes.
class SniTray final : public TrayService {
    Q_OBJECT
public:
    explicit SniTray(QObject* parent = nullptr);
    ~SniTray() override;

    bool isAvailable() const override { return m_watcher; }
    bool add(quintptr owner, int id, const QIcon& icon, const QString& tip) override;
    bool modify(quintptr owner, int id, const QIcon& icon, const QString& tip) override;
    bool remove(quintptr owner, int id) override;
    void setMenu(quintptr owner, int id, QMenu* menu) override;
    bool has(quintptr owner, int id) const { return m_items.count({owner, id}) > 0; }

signals:
    // The watcher went away; its icons come back with the next one.
    void trayLost();

private:
    using Key = std::pair<quintptr, int>;
    void watcherRegistered();

    QDBusServiceWatcher m_watch;
    bool m_watcher = false;
    HicolorIcons m_theme;
    std::map<Key, std::unique_ptr<StatusNotifierItem>> m_items;
};

} // namespace tessa::sni
