#include "platform/sni/SniItemAdaptor.h"

#include "platform/sni/StatusNotifierItem.h"

#include <QTimer>

SniItemAdaptor::SniItemAdaptor(StatusNotifierItem* item) : QDBusAbstractAdaptor(item), m_item(item)
{
    connect(item, &StatusNotifierItem::iconChanged, this, &SniItemAdaptor::NewIcon);
    connect(item, &StatusNotifierItem::toolTipChanged, this, &SniItemAdaptor::NewToolTip);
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

// The clicks are handled once the panel has had its answer: they may open a
// menu or a window with an event loop of its own.
void SniItemAdaptor::Activate(int x, int y)
{
    QTimer::singleShot(0, m_item, [item = m_item, x, y] { emit item->activated(QPoint(x, y)); });
}

void SniItemAdaptor::SecondaryActivate(int, int) {}

void SniItemAdaptor::ContextMenu(int x, int y)
{
    QTimer::singleShot(0, m_item,
                       [item = m_item, x, y] { emit item->contextMenuRequested(QPoint(x, y)); });
}

void SniItemAdaptor::Scroll(int, const QString&) {}
