/*
 * Serves a QMenu's items by number to a dbusmenu peer. The constructor walks the menu and its
 * submenus once, giving each action an id from 1 upward (0 stands for the menu) and connecting its
 * changed signal. layout and properties then read the live actions through those ids. A click is
 * deferred to the event loop so the caller is answered first. Changes raise a revision and are
 * reported in one queued layoutUpdated per turn of the loop.
 */
#include "platform/sni/DBusMenuExporter.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTimer>

namespace tessa::sni {

namespace {

// A menu caption with its mnemonic as the protocol writes it ("_" instead of "&").
QString label(QString text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Worked cases: "&File" becomes "_File", "&&" becomes "&", "a_b" becomes "a__b", and a
        // lone "&" at the end is copied unchanged by the last branch.
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
            out += text.at(i) == u'&' ? QStringLiteral("&") : QStringLiteral("_") + text.at(i);
        } else if (text.at(i) == u'_') {
            out += QStringLiteral("__");
        } else {
            out += text.at(i);
        }
    }
    return out;
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QMenu* menu, QObject* parent) : QObject(parent), m_menu(menu)
{
    if (m_menu)
        follow(m_menu);
}

DBusMenuExporter::~DBusMenuExporter() = default;

void DBusMenuExporter::follow(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        idOf(a);
        connect(a, &QAction::changed, this, &DBusMenuExporter::changed);
        if (QMenu* sub = a->menu())
            follow(sub);
    }
}

// An action keeps the id it first got, and ids are never reused, so a peer's numbers stay valid
// while the menu lives.
int DBusMenuExporter::idOf(QAction* action)
{
    const auto it = m_ids.constFind(action);
    if (it != m_ids.constEnd())
        return *it;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    return id;
}

QAction* DBusMenuExporter::action(int id) const
{
    // The QPointer reads as null once the action is deleted, so a stale id behaves like an unknown
    // one in exists, properties and event.
    return m_actions.value(id).data();
}

bool DBusMenuExporter::exists(int id) const
{
    return id == 0 ? bool(m_menu) : action(id) != nullptr;
}

QList<QAction*> DBusMenuExporter::childrenOf(int id) const
{
    QMenu* menu = id == 0 ? m_menu.data() : nullptr;
    if (id != 0)
        if (QAction* a = action(id))
            menu = a->menu();
    return menu ? menu->actions() : QList<QAction*>{};
}

QVariantMap DBusMenuExporter::properties(int id, const QStringList& names) const
{
    QVariantMap p;
    QAction* a = action(id);
    // Both the root (id 0) and an action that owns a submenu are marked as having children to
    // show.
    if (id == 0 || (a && a->menu())) {
        p.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    if (a) {
        if (a->isSeparator()) {
            p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            p.insert(QStringLiteral("label"), label(a->text()));
            if (a->isCheckable()) {
                // A checkable action in an exclusive QActionGroup is a radio item; any other
                // checkable action is a checkmark.
                const bool radio = a->actionGroup() && a->actionGroup()->isExclusive();
                p.insert(QStringLiteral("toggle-type"),
                         radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
                p.insert(QStringLiteral("toggle-state"), a->isChecked() ? 1 : 0);
            }
        }
        // enabled and visible are written only when false, so the common case adds nothing to the
        // map.
        if (!a->isEnabled())
            p.insert(QStringLiteral("enabled"), false);
        if (!a->isVisible())
            p.insert(QStringLiteral("visible"), false);
    }
    // With names given, only those that were set are returned; unknown names are dropped silently.
    if (names.isEmpty())
        return p;
    QVariantMap asked;
    for (const QString& name : names)
        if (p.contains(name))
            asked.insert(name, p.value(name));
    return asked;
}

DBusMenuLayout DBusMenuExporter::layout(int id, int depth, const QStringList& names) const
{
    DBusMenuLayout item{id, properties(id, names), {}};
    if (depth == 0)
        return item;
    for (QAction* a : childrenOf(id)) {
        // Actions added after construction have no id and read -1 here, so the child > 0 test
        // leaves them out. With depth 1 the children are built with depth 0 and carry no
        // grandchildren; -1 stays -1 all the way down.
        const int child = m_ids.value(a, -1);
        if (child > 0)
            item.children.append(layout(child, depth < 0 ? -1 : depth - 1, names));
    }
    return item;
}

void DBusMenuExporter::event(int id, const QString& eventId)
{
    if (eventId != QStringLiteral("clicked"))
        return;
    QAction* a = action(id);
    // Only plain enabled items act on a click: submenu entries, separators and disabled items are
    // ignored.
    if (!a || a->menu() || a->isSeparator() || !a->isEnabled())
        return;
    // The item may open a dialog with its own event loop, or end the program:
    // the panel gets its answer first. The clicks that come before the
    // item's turn are one: a peer that sends thousands must not queue
    // thousands of triggers, each run inside the loop of the window the first
    // one opened.
    if (m_clicked.contains(id))
        return;
    m_clicked.insert(id);
    QTimer::singleShot(0, this, [this, id, action = QPointer<QAction>(a)] {
        // The id is cleared before triggering, so a click that arrives while the action runs its
        // own loop counts as a new one.
        m_clicked.remove(id);
        if (action)
            action->trigger();
    });
}

bool DBusMenuExporter::aboutToShow(int id)
{
    // Only the root emits menuAboutToShow. If a handler changes an item before the emit returns,
    // changed() has already raised m_revision, so the comparison reports the change.
    const uint before = m_revision;
    if (id == 0)
        emit menuAboutToShow();
    return m_revision != before;
}

void DBusMenuExporter::changed()
{
    // Several items change together when the menu is prepared: one update.
    ++m_revision;
    // Every change raises the revision, but only the first in a turn queues the signal, which then
    // carries the latest revision with 0 as the parent.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        emit layoutUpdated(m_revision, 0);
    });
}

} // namespace tessa::sni
