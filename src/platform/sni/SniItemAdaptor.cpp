/*
 * Forwards the org.kde.StatusNotifierItem interface exported through QtDBus to its SniItemObject.
 * Property reads take the object's locked values. Activate and ContextMenu are re-emitted as the
 * object's own signals, and its icon and tip changes are relayed as NewIcon and NewToolTip.
 */
#include "platform/sni/SniItemAdaptor.h"

#include "platform/sni/SniItemObject.h"

SniItemAdaptor::SniItemAdaptor(SniItemObject* item) : QDBusAbstractAdaptor(item), m_item(item)
{
    connect(item, &SniItemObject::iconChanged, this, &SniItemAdaptor::NewIcon);
    connect(item, &SniItemObject::toolTipChanged, this, &SniItemAdaptor::NewToolTip);
}

SniItemAdaptor::~SniItemAdaptor() = default;

QString SniItemAdaptor::iconThemePath() const
{
    return m_item->iconThemePath();
}

QString SniItemAdaptor::iconName() const
{
    return m_item->iconName();
}

QList<SniPixmap> SniItemAdaptor::iconPixmap() const
{
    return m_item->iconPixmap();
}

SniToolTip SniItemAdaptor::toolTip() const
{
    return m_item->toolTip();
}

QDBusObjectPath SniItemAdaptor::menu() const
{
    return m_item->menuPath();
}

void SniItemAdaptor::Activate(int x, int y)
{
    // The coordinates arrive as two ints and are passed on as one point.
    emit m_item->activated(QPoint(x, y));
}

// Accepted with no effect, so a panel's call still gets an empty answer.
void SniItemAdaptor::SecondaryActivate(int, int) {}

void SniItemAdaptor::ContextMenu(int x, int y)
{
    emit m_item->contextMenuRequested(QPoint(x, y));
}

void SniItemAdaptor::Scroll(int, const QString&) {}
