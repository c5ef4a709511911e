#pragma once

#include "platform/TrayService.h"
#include "platform/qt/QtTray.h"
#include "platform/sni/SniTray.h"

// The desktop's tray, whichever kind it offers: the panels of the
// StatusNotifierItem protocol (KDE Plasma, XFCE, LXQt, waybar, GNOME with the
// AppIndicator extension) while a watcher is on the session bus, else an
// XEmbed tray. An icon stays with the kind it was added to.
class DesktopTray final : public TrayService {
    Q_OBJECT
public:
    explicit DesktopTray(QObject* parent = nullptr);
    ~DesktopTray() override;

    bool isAvailable() const override;
    bool add(quintptr owner, int id, const QIcon& icon, const QString& tip) override;
    bool modify(quintptr owner, int id, const QIcon& icon, const QString& tip) override;
    bool remove(quintptr owner, int id) override;
    void setMenu(quintptr owner, int id, QMenu* menu) override;

private:
    void relay(TrayService& tray);
    TrayService& holder(quintptr owner, int id);

    tessa::sni::SniTray m_sni;
    QtTray m_xembed;
};
