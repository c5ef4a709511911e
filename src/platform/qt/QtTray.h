#pragma once

#include "platform/TrayService.h"

#include <QTimer>
#include <map>
#include <memory>
#include <utility>

class QSystemTrayIcon;

// Tray icons through Qt's own tray. From the moment it finds no tray it looks
// for one now and then, since some panels start after the programs of the
// session. Qt decides at its first look whether its icons go over D-Bus
// (StatusNotifierItem) and keeps that answer for the run: DesktopTray asks
// only while no StatusNotifierWatcher is on the bus, so these are XEmbed icons.
class QtTray final : public TrayService {
    Q_OBJECT
public:
    explicit QtTray(QObject* parent = nullptr, int pollMs = 3000);
    ~QtTray() override;

    bool isAvailable() const override;
    bool add(quintptr owner, int id, const QIcon& icon, const QString& tip) override;
    bool modify(quintptr owner, int id, const QIcon& icon, const QString& tip) override;
    bool remove(quintptr owner, int id) override;

private:
    using Key = std::pair<quintptr, int>;
    void poll();

    std::map<Key, std::unique_ptr<QSystemTrayIcon>> m_icons;
    mutable QTimer m_poll; // runs only while there is no tray
};
