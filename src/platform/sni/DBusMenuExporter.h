#pragma once

#include "platform/sni/SniTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QAction;
class QMenu;

namespace tessa::sni {

// A QMenu as panels read it over D-Bus (com.canonical.dbusmenu): items by
// number, their labels, states and submenus; a chosen item is triggered as a
// click in the menu would. The menu itself is never shown by it.
class DBusMenuExporter : public QObject {
    Q_OBJECT
public:
    explicit DBusMenuExporter(QMenu* menu, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    uint revision() const { return m_revision; }
    // The item (0: the menu) with its children down to depth levels (-1: all),
    // with the named properties only (none named: all of them).
    DBusMenuLayout layout(int id, int depth, const QStringList& names) const;
    QVariantMap properties(int id, const QStringList& names = {}) const;
    bool exists(int id) const;
    // The items, the menu itself included.
    int itemCount() const { return int(m_actions.size()) + 1; }
    // "clicked" triggers the item once the caller has had its answer. Clicks
    // of an item that come before it is triggered are one click.
    void event(int id, const QString& eventId);
    // Before a panel shows the menu or a submenu; true when its layout changed.
    bool aboutToShow(int id);

signals:
    void layoutUpdated(uint revision, int parent);
    // The menu (id 0) is about to be shown: its items may be set now.
    void menuAboutToShow();

private:
    void follow(QMenu* menu);
    QAction* action(int id) const;
    int idOf(QAction* action);
    QList<QAction*> childrenOf(int id) const;
    void changed();

    QPointer<QMenu> m_menu;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    // The items clicked and not yet triggered.
    QSet<int> m_clicked;
    int m_nextId = 1;
    uint m_revision = 1;
    bool m_updateQueued = false;
};

} // namespace tessa::sni
