#include "platform/sni/DBusMenuAdaptor.h"

#include "platform/sni/DBusMenuExporter.h"

DBusMenuAdaptor::DBusMenuAdaptor(DBusMenuExporter* menu) : QDBusAbstractAdaptor(menu), m_menu(menu)
{
    connect(menu, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
}

DBusMenuAdaptor::~DBusMenuAdaptor() = default;

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                DBusMenuLayout& layout)
{
    layout = m_menu->layout(parentId, recursionDepth, propertyNames);
    return m_menu->revision();
}

QList<DBusMenuItem> DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                        const QStringList& propertyNames)
{
    QList<DBusMenuItem> items;
    for (int id : ids)
        if (m_menu->exists(id))
            items.append({id, m_menu->properties(id, propertyNames)});
    return items;
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name)
{
    return QDBusVariant(m_menu->properties(id, {name}).value(name));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    m_menu->event(id, eventId);
}

QList<int> DBusMenuAdaptor::EventGroup(const QList<DBusMenuEvent>& events)
{
    QList<int> errors;
    for (const DBusMenuEvent& e : events) {
        if (m_menu->exists(e.id))
            m_menu->event(e.id, e.eventId);
        else
            errors.append(e.id);
    }
    return errors;
}

bool DBusMenuAdaptor::AboutToShow(int id)
{
    return m_menu->aboutToShow(id);
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    QList<int> updates;
    for (int id : ids) {
        if (!m_menu->exists(id))
            idErrors.append(id);
        else if (m_menu->aboutToShow(id))
            updates.append(id);
    }
    return updates;
}
