#include "support/SniStandIn.h"

#include "support/WaitUntil.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFile>

namespace {

// A "clicked" event of an EventGroup, (isvu).
struct MenuClick {
    // Only the id varies; the other three fields are fixed when written and thrown away when read.
    int id = 0;
};

QDBusArgument& operator<<(QDBusArgument& arg, const MenuClick& click)
{
    arg.beginStructure();
    // For id 7 this writes (7, "clicked", variant of an empty string, 0).
    arg << click.id << QStringLiteral("clicked") << QDBusVariant(QString()) << 0u;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, MenuClick& click)
{
    QString event;
    QDBusVariant data;
    uint timestamp = 0;
    arg.beginStructure();
    // All four fields are read so that the argument's position stays right, even though only the
    // id is kept.
    arg >> click.id >> event >> data >> timestamp;
    arg.endStructure();
    return arg;
}

} // namespace

// qDBusRegisterMetaType and QVariant::fromValue in clickGroup both need this declaration.
Q_DECLARE_METATYPE(MenuClick)

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");

// A layout node is (ia{sv}av), and each child comes wrapped in a variant that holds another such
// structure. The recursion unwraps one variant per level, so it goes as deep as the menu.
SniStandIn::MenuItem readItem(const QDBusArgument& arg)
{
    SniStandIn::MenuItem item;
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        item.children.append(readItem(child.variant().value<QDBusArgument>()));
    }
    arg.endArray();
    arg.endStructure();
    return item;
}

QList<QSize> readSizes(const QDBusArgument& arg)
{
    QList<QSize> sizes;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0;
        int h = 0;
        QByteArray pixels;
        arg.beginStructure();
        arg >> w >> h >> pixels;
        arg.endStructure();
        // A pixmap is (iiay) with 4 bytes per pixel, so a 16x16 icon must carry 1024 bytes. A
        // different count gives an invalid QSize() in place of the size, so a test can see bad
        // data. w is widened before the multiply.
        sizes.append(pixels.size() == qsizetype(w) * h * 4 ? QSize(w, h) : QSize());
    }
    arg.endArray();
    return sizes;
}

// The bus name and the path of a registered item.
std::pair<QString, QString> target(const QString& item)
{
    // ":1.5/Tray" splits into ":1.5" and "/Tray"; a bare ":1.5" gets the default path
    // "/StatusNotifierItem".
    const qsizetype slash = item.indexOf(u'/');
    if (slash < 0)
        return {item, QStringLiteral("/StatusNotifierItem")};
    return {item.left(slash), item.mid(slash)};
}

} // namespace

// Depth-first and in child order: each child is checked before its own children and before its
// later siblings, so the first match wins.
const SniStandIn::MenuItem* SniStandIn::MenuItem::find(const QString& label) const
{
    for (const MenuItem& child : children) {
        if (child.properties.value("label").toString() == label)
            return &child;
        if (const MenuItem* deeper = child.find(label))
            return deeper;
    }
    return nullptr;
}

SniStandIn::SniStandIn() : m_bus(QDBusConnection::sessionBus()) {}

SniStandIn::~SniStandIn()
{
    stop();
}

bool SniStandIn::available(QString& why)
{
    // The test main sets this to 1 only after it has started itself again under dbus-run-session,
    // so the watcher never runs on the desktop's bus.
    if (qgetenv("TESSA_PRIVATE_BUS") != "1") {
        why = QStringLiteral("dbus-run-session is missing: no private bus to run on");
        return false;
    }
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/dbus/service.py")) ||
        !QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/gi"))) {
        why = QStringLiteral("python3-dbus or python3-gi is not installed");
        return false;
    }
    return true;
}

bool SniStandIn::start()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script's errors are forwarded, so they appear in the test's own output.
    m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSA_SNI_STANDIN)});
    if (!m_process.waitForStarted(10000))
        return false;
    return waitUntil([this] { return m_bus.interface()->isServiceRegistered(kWatcher).value(); },
                     15000);
}

void SniStandIn::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
    // The bus releases the name only after the killed process is gone, so stop waits for that too.
    waitUntil([this] { return !m_bus.interface()->isServiceRegistered(kWatcher).value(); }, 5000);
}

QStringList SniStandIn::items() const
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, QStringLiteral("/StatusNotifierWatcher"), kProperties, QStringLiteral("Get"));
    get << kWatcher << QStringLiteral("RegisteredStatusNotifierItems");
    // Plain Block runs no event loop while it waits, unlike the item calls below.
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
}

QString SniStandIn::waitForItem(int timeoutMs) const
{
    QString item;
    waitUntil(
        [&] {
            const QStringList now = items();
            // When several items are registered, only the first one listed is returned.
            item = now.isEmpty() ? QString() : now.constFirst();
            return !item.isEmpty();
        },
        timeoutMs);
    return item;
}

QDBusMessage SniStandIn::call(const QString& item, const QString& method,
                              const QVariantList& args) const
{
    return call(item, target(item).second, kItem, method, args);
}

QDBusMessage SniStandIn::call(const QString& item, const QString& path, const QString& interface,
                              const QString& method, const QVariantList& args) const
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(target(item).first, path, interface, method);
    message.setArguments(args);
    // BlockWithGui keeps the test's event loop running, so a program in the same process can
    // answer its own item's call.
    return m_bus.call(message, QDBus::BlockWithGui, 5000);
}

QVariant SniStandIn::property(const QString& item, const QString& name) const
{
    const QDBusMessage reply =
        call(item, target(item).second, kProperties, QStringLiteral("Get"), {kItem, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QString SniStandIn::iconName(const QString& item) const
{
    return property(item, QStringLiteral("IconName")).toString();
}

QString SniStandIn::tip(const QString& item) const
{
    const QVariant v = property(item, QStringLiteral("ToolTip"));
    if (!v.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument arg = v.value<QDBusArgument>();
    QString iconName;
    QString title;
    QString text;
    arg.beginStructure();
    arg >> iconName;
    // The icon pixmaps of the (sa(iiay)ss) tip are read only to move past them to the title.
    readSizes(arg);
    arg >> title >> text;
    arg.endStructure();
    return title;
}

QList<QSize> SniStandIn::pixmapSizes(const QString& item) const
{
    const QVariant v = property(item, QStringLiteral("IconPixmap"));
    return v.canConvert<QDBusArgument>() ? readSizes(v.value<QDBusArgument>()) : QList<QSize>{};
}

SniStandIn::MenuItem SniStandIn::menu(const QString& item) const
{
    const QString path = property(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    // The reply is ignored. AboutToShow comes first so the item can bring its menu up to date
    // before the layout is read.
    call(item, path, kMenu, QStringLiteral("AboutToShow"), {0});
    const QDBusMessage reply =
        call(item, path, kMenu, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {};
    return readItem(reply.arguments().at(1).value<QDBusArgument>());
}

void SniStandIn::click(const QString& item, int id) const
{
    const QString path = property(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    call(item, path, kMenu, QStringLiteral("Event"),
         {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
}

QDBusMessage SniStandIn::clicks(const QString& item, int id, int count) const
{
    const QString path = property(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QDBusMessage click =
        QDBusMessage::createMethodCall(target(item).first, path, kMenu, QStringLiteral("Event"));
    click.setArguments(
        {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())), 0u});
    // The first count-1 clicks are sent without waiting for answers. With a count of 0 or 1, only
    // the blocking call below is made.
    for (int i = 1; i < count; ++i)
        m_bus.send(click);
    // The timeout is longer because this answer comes only after the earlier clicks have been
    // handled.
    return m_bus.call(click, QDBus::BlockWithGui, 30000);
}

QDBusMessage SniStandIn::clickGroup(const QString& item, const QList<int>& ids) const
{
    // Both types must be registered before QVariant::fromValue(events) is marshalled as a(isvu).
    qDBusRegisterMetaType<MenuClick>();
    qDBusRegisterMetaType<QList<MenuClick>>();
    QList<MenuClick> events;
    for (int id : ids)
        events.append(MenuClick{id});
    const QString path = property(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    return call(item, path, kMenu, QStringLiteral("EventGroup"), {QVariant::fromValue(events)});
}
