#include "platform/sni/StatusNotifierItem.h"

#include "platform/sni/DBusMenuAdaptor.h"
#include "platform/sni/DBusMenuExporter.h"
#include "platform/sni/HicolorIcons.h"
#include "platform/sni/SniItemObject.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QThread>

namespace {

// Every signal and every call of the panels names the path: a short one keeps
// them small. Watchers take a path in place of a bus name and pair it with the
// caller's name.
const QString kItemPath = QStringLiteral("/Tray");
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

const QList<int>& StatusNotifierItem::pictureSizes()
{
    static const QList<int> sizes{16, 22, 24, 32, 48};
    return sizes;
}

StatusNotifierItem::StatusNotifierItem(int number, HicolorIcons& theme, QObject* parent)
    : QObject(parent), m_connectionName(QStringLiteral("tessa-sni-%1").arg(number)),
      m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName)),
      m_theme(theme), m_object(new SniItemObject)
{
    SniTypes::registerTypes();
    connect(m_object, &SniItemObject::activated, this, &StatusNotifierItem::activated,
            Qt::QueuedConnection);
    connect(m_object, &SniItemObject::contextMenuRequested, this,
            &StatusNotifierItem::contextMenuRequested, Qt::QueuedConnection);
    // The connection's interface object lives on the thread that reads the
    // connection.
    if (const QObject* reader = m_bus.isConnected() ? m_bus.interface() : nullptr)
        m_object->moveToThread(reader->thread());
    m_exported = m_bus.isConnected() &&
                 m_bus.registerObject(kItemPath, m_object, QDBusConnection::ExportAdaptors);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(kItemPath);
        m_bus.unregisterObject(kMenuPath);
    }
    // Deleted where the connection would be told of it without waiting on
    // itself: back on this thread.
    if (QThread* here = thread(); m_object->thread() != here)
        QMetaObject::invokeMethod(
            m_bus.interface(), [object = m_object, here] { object->moveToThread(here); },
            Qt::BlockingQueuedConnection);
    delete m_object;
    m_menu.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void StatusNotifierItem::registerWithWatcher()
{
    if (!m_exported)
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << kItemPath;
    // Nothing waits for the answer: a watcher that refuses shows no icon either way.
    m_bus.asyncCall(call);
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    if (icon.cacheKey() == m_iconKey)
        return;
    m_iconKey = icon.cacheKey();
    const QString name = icon.name();
    const QString themePath = m_theme.locate(name);
    if (!themePath.isEmpty()) {
        m_object->setIcon(name, themePath, {});
        return;
    }
    auto pictures = m_pictures.find(m_iconKey);
    if (pictures == m_pictures.end())
        pictures = m_pictures.insert(m_iconKey, SniTypes::pixmaps(icon, pictureSizes()));
    m_object->setIcon({}, {}, *pictures);
}

void StatusNotifierItem::setToolTip(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    m_object->setToolTip(tip);
}

void StatusNotifierItem::setMenu(QMenu* menu)
{
    if (m_menu) {
        m_bus.unregisterObject(kMenuPath);
        m_menu.reset();
        m_object->setMenuPath({});
    }
    if (!menu)
        return;
    m_menu = std::make_unique<DBusMenuExporter>(menu);
    new DBusMenuAdaptor(m_menu.get());
    connect(m_menu.get(), &DBusMenuExporter::menuAboutToShow, this,
            &StatusNotifierItem::menuAboutToShow);
    if (m_exported)
        m_bus.registerObject(kMenuPath, m_menu.get(), QDBusConnection::ExportAdaptors);
    m_object->setMenuPath(kMenuPath);
}
