#pragma once

#include "platform/TrayService.h"

#include <QIcon>
#include <map>
#include <utility>

// A tray the test switches on and off and presses; it records every icon.
class FakeTray final : public TrayService {
public:
    struct Icon {
        QIcon icon;
        QString tip;
    };
    using Key = std::pair<quintptr, int>;

    explicit FakeTray(bool available = true) : m_available(available) {}

    bool isAvailable() const override { return m_available; }
    bool add(quintptr owner, int id, const QIcon& icon, const QString& tip) override
    {
        ++adds;
        if (!m_available || icons.count({owner, id}))
            return false;
        icons[{owner, id}] = {icon, tip};
        return true;
    }
    bool modify(quintptr owner, int id, const QIcon& icon, const QString& tip) override
    {
        ++modifies;
        const auto it = icons.find({owner, id});
        if (!m_available || it == icons.end())
            return false;
        it->second = {icon, tip};
        return true;
    }
    bool remove(quintptr owner, int id) override
    {
        ++removes;
        menus.erase({owner, id});
        return icons.erase({owner, id}) > 0;
    }
    void setMenu(quintptr owner, int id, QMenu* menu) override
    {
        if (icons.count({owner, id}))
            menus[{owner, id}] = menu;
    }

    // A panel starting late: the tray appears and says so.
    void appear()
    {
        m_available = true;
        emit trayAppeared();
    }
    void pressLeft(quintptr owner, int id) { emit leftPressed(owner, id); }
    void pressRight(quintptr owner, int id, QPoint at) { emit rightPressed(owner, id, at); }
    // A tray that draws the icon's menu is about to show it.
    void openMenu(quintptr owner, int id) { emit menuAboutToShow(owner, id); }

    std::map<Key, Icon> icons;
    std::map<Key, QMenu*> menus;
    int adds = 0;
    int modifies = 0;
    int removes = 0;

private:
    bool m_available;
};
