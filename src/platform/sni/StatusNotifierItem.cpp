#include "platform/sni/StatusNotifierItem.h"

#include "platform/sni/DBusMenuAdaptor.h"
#include "platform/sni/DBusMenuExporter.h"
#include "platform/sni/HicolorIcons.h"
#include "platform/sni/SniItemAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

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
      m_theme(theme)
{
    SniTypes::registerTypes();
    new SniItemAdaptor(this);
    m_exported = m_bus.isConnected() &&
                 m_bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(kItemPath);
        m_bus.unregisterObject(kMenuPath);
    }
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
    m_themePath = m_theme.locate(name);
    m_iconName = m_themePath.isEmpty() ? QString() : name;
    if (m_iconName.isEmpty() && !m_pictures.contains(m_iconKey))
        m_pictures.insert(m_iconKey, SniTypes::pixmaps(icon, pictureSizes()));
    emit iconChanged();
}

void StatusNotifierItem::setToolTip(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    emit toolTipChanged();
}

QList<SniPixmap> StatusNotifierItem::iconPixmap() const
{
    return m_iconName.isEmpty() ? m_pictures.value(m_iconKey) : QList<SniPixmap>{};
}

SniToolTip StatusNotifierItem::toolTip() const
{
    return {{}, {}, m_tip, {}};
}

void StatusNotifierItem::setMenu(QMenu* menu)
{
    if (m_menu) {
        m_bus.unregisterObject(kMenuPath);
        m_menu.reset();
    }
    if (!menu)
        return;
    m_menu = std::make_unique<DBusMenuExporter>(menu);
    new DBusMenuAdaptor(m_menu.get());
    connect(m_menu.get(), &DBusMenuExporter::menuAboutToShow, this,
            &StatusNotifierItem::menuAboutToShow);
    if (m_exported)
        m_bus.registerObject(kMenuPath, m_menu.get(), QDBusConnection::ExportAdaptors);
}

QDBusObjectPath StatusNotifierItem::menuPath() const
{
    return QDBusObjectPath(m_menu ? kMenuPath : QStringLiteral("/NO_DBUSMENU"));
}
