/*
 * Keeps what the item shows behind one mutex, so a thread answering the bus can read while the
 * main thread writes. Setters copy under the lock and emit their change signal after releasing it.
 * Getters return copies taken under the lock.
 */
#include "platform/sni/SniItemObject.h"

#include "platform/sni/SniItemAdaptor.h"

#include <QMutexLocker>

SniItemObject::SniItemObject()
{
    // Parented to this object, the adaptor is deleted with it.
    new SniItemAdaptor(this);
}

SniItemObject::~SniItemObject() = default;

void SniItemObject::setIcon(const QString& name, const QString& themePath,
                            const QList<SniPixmap>& pictures)
{
    {
        const QMutexLocker lock(&m_lock);
        m_iconName = name;
        m_themePath = themePath;
        m_pictures = pictures;
    }
    // Emitted after the lock is released: QMutex is not recursive, so a directly connected slot
    // that calls a getter would otherwise block on it.
    emit iconChanged();
}

void SniItemObject::setToolTip(const QString& tip)
{
    {
        const QMutexLocker lock(&m_lock);
        m_tip = tip;
    }
    emit toolTipChanged();
}

void SniItemObject::setMenuPath(const QString& path)
{
    const QMutexLocker lock(&m_lock);
    // No signal follows; a panel sees the new path on its next read of Menu.
    m_menu = path;
}

QString SniItemObject::iconName() const
{
    const QMutexLocker lock(&m_lock);
    return m_iconName;
}

QString SniItemObject::iconThemePath() const
{
    const QMutexLocker lock(&m_lock);
    return m_themePath;
}

QList<SniPixmap> SniItemObject::iconPixmap() const
{
    const QMutexLocker lock(&m_lock);
    return m_pictures;
}

SniToolTip SniItemObject::toolTip() const
{
    const QMutexLocker lock(&m_lock);
    return {{}, {}, m_tip, {}};
}

QDBusObjectPath SniItemObject::menuPath() const
{
    const QMutexLocker lock(&m_lock);
    // An empty path is answered with "/NO_DBUSMENU", so the object path is always a valid one.
    return QDBusObjectPath(m_menu.isEmpty() ? QStringLiteral("/NO_DBUSMENU") : m_menu);
}
