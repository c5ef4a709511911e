/*
 * Publishes one tray item at a fixed path on its own session connection. Property reads are
 * answered from member state through writer callbacks, and panel calls become queued Qt signals.
 * An icon that the hicolor theme holds is sent by name and theme path. Any other icon is sent as
 * pictures, cached by QIcon cache key. The setters emit NewIcon and NewToolTip so panels read
 * again. A menu is a DBusMenuExporter, exported by a DBusMenuAdaptor on the same connection.
 * registerWithWatcher announces the path and must be called again for each new watcher.
 */
#include "platform/sni/StatusNotifierItem.h"

#include "platform/sni/BusConnection.h"
#include "platform/sni/BusObject.h"
#include "platform/sni/DBusMenuAdaptor.h"
#include "platform/sni/DBusMenuExporter.h"
#include "platform/sni/HicolorIcons.h"

namespace tessa::sni {

namespace {

// Every signal and every call of the panels names the path: a short one keeps
// them small. Watchers take a path in place of a bus name and pair it with the
// caller's name.
const char* const kItemPath = "/Tray";
const char* const kItemInterface = "org.kde.StatusNotifierItem";
const char* const kWatcher = "org.kde.StatusNotifierWatcher";
const char* const kPixmaps = "a(iiay)";

const QString kItemXml = QStringLiteral(
    "  <method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>\n"
    "  <method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>\n"
    "  <method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>\n"
    "  <method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>\n"
    "  <signal name=\"NewTitle\"/>\n  <signal name=\"NewIcon\"/>\n"
    "  <signal name=\"NewAttentionIcon\"/>\n  <signal name=\"NewOverlayIcon\"/>\n"
    "  <signal name=\"NewToolTip\"/>\n"
    "  <signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>\n");

void writePixmaps(DBusWriter& w, const QList<SniPixmap>& pictures)
{
    // An empty list still writes a valid, empty array of the struct type.
    w.open(DBUS_TYPE_ARRAY, "(iiay)");
    for (const SniPixmap& p : pictures)
        w.open(DBUS_TYPE_STRUCT).int32(p.width).int32(p.height).bytes(p.argb).close();
    w.close();
}

// The x and y of a click; false when the call carries something else.
bool point(DBusMessage* call, QPoint& at)
{
    dbus_int32_t x = 0;
    dbus_int32_t y = 0;
    // The error argument is null, so a call with other argument types only makes this return
    // false.
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y,
                               DBUS_TYPE_INVALID))
        return false;
    at = QPoint(x, y);
    return true;
}

} // namespace

const QList<int>& StatusNotifierItem::pictureSizes()
{
    // The sizes in pixels of the pictures drawn for icons the theme does not hold.
    static const QList<int> sizes{16, 22, 24, 32, 48};
    return sizes;
}

StatusNotifierItem::StatusNotifierItem(HicolorIcons& theme, QObject* parent)
    : QObject(parent), m_theme(theme), m_bus(BusConnection::session())
{
    // Without a connection no object is created; exported() stays false and the setters only store
    // their values.
    if (!m_bus)
        return;
    m_item = std::make_unique<BusObject>(*m_bus, kItemPath, kItemInterface, kItemXml);
    addProperties();
    addMethods();
}

StatusNotifierItem::~StatusNotifierItem()
{
    // The objects leave the connection before it closes.
    m_menuObject.reset();
    m_item.reset();
}

bool StatusNotifierItem::exported() const
{
    return m_item && m_item->exported();
}

QString StatusNotifierItem::busName() const
{
    return m_bus ? m_bus->uniqueName() : QString();
}

void StatusNotifierItem::addProperties()
{
    // Each property gets its own copy of the constant string to write.
    const auto text = [](const QString& value) {
        return [value](DBusWriter& w) { w.string(value); };
    };
    m_item->addProperty("Category", "s", text(QStringLiteral("ApplicationStatus")));
    m_item->addProperty("Id", "s", text(QStringLiteral("tessa")));
    m_item->addProperty("Title", "s", text(QStringLiteral("Tessa")));
    m_item->addProperty("Status", "s", text(QStringLiteral("Active")));
    m_item->addProperty("WindowId", "i", [](DBusWriter& w) { w.int32(0); });
    m_item->addProperty("IconThemePath", "s", [this](DBusWriter& w) { w.string(m_themePath); });
    m_item->addProperty("IconName", "s", [this](DBusWriter& w) { w.string(m_iconName); });
    m_item->addProperty("IconPixmap", kPixmaps, [this](DBusWriter& w) {
        // Pictures are sent only when there is no name. A key never cached reads as an empty list.
        writePixmaps(w, m_iconName.isEmpty() ? m_pictures.value(m_iconKey) : QList<SniPixmap>{});
    });
    m_item->addProperty("OverlayIconName", "s", text({}));
    m_item->addProperty("OverlayIconPixmap", kPixmaps, [](DBusWriter& w) { writePixmaps(w, {}); });
    m_item->addProperty("AttentionIconName", "s", text({}));
    m_item->addProperty("AttentionIconPixmap", kPixmaps,
                        [](DBusWriter& w) { writePixmaps(w, {}); });
    m_item->addProperty("AttentionMovieName", "s", text({}));
    // The tip goes in the third field of (sa(iiay)ss); the icon name, the pictures and the last
    // text are left empty.
    m_item->addProperty("ToolTip", "(sa(iiay)ss)", [this](DBusWriter& w) {
        w.open(DBUS_TYPE_STRUCT).string({});
        writePixmaps(w, {});
        w.string(m_tip).string({}).close();
    });
    m_item->addProperty("ItemIsMenu", "b", [](DBusWriter& w) { w.boolean(false); });
    m_item->addProperty("Menu", "o", [this](DBusWriter& w) {
        // The menu path is given only while its adaptor is exported; otherwise the protocol's
        // no-menu path is given.
        w.objectPath(m_menuObject && m_menuObject->exported()
                         ? QString::fromStdString(m_menuObject->path())
                         : QStringLiteral("/NO_DBUSMENU"));
    });
}

void StatusNotifierItem::addMethods()
{
    const auto click = [this](void (StatusNotifierItem::*signal)(const QPoint&)) {
        return [this, signal](DBusMessage* call) {
            QPoint at;
            if (!point(call, at))
                return false;
            // The panel is answered before the signal runs: the queued emit happens on a later
            // turn of this object's event loop, so a handler that opens a menu or dialog does not
            // hold up the reply.
            m_item->reply(call);
            QMetaObject::invokeMethod(
                this, [this, signal, at] { emit(this->*signal)(at); }, Qt::QueuedConnection);
            return true;
        };
    };
    m_item->addMethod("Activate", click(&StatusNotifierItem::activated));
    m_item->addMethod("ContextMenu", click(&StatusNotifierItem::contextMenuRequested));
    // Nothing to do, but a panel is answered.
    const auto ignored = [this](const char* signature) {
        return [this, signature](DBusMessage* call) {
            // The arguments are not read, only their types checked.
            if (!dbus_message_has_signature(call, signature))
                return false;
            m_item->reply(call);
            return true;
        };
    };
    m_item->addMethod("SecondaryActivate", ignored("ii"));
    m_item->addMethod("Scroll", ignored("is"));
}

void StatusNotifierItem::registerWithWatcher()
{
    if (!exported())
        return;
    DBusMessagePtr call(dbus_message_new_method_call(kWatcher, "/StatusNotifierWatcher", kWatcher,
                                                     "RegisterStatusNotifierItem"));
    if (!call)
        return;
    DBusWriter(call.get()).string(QString::fromUtf8(kItemPath));
    // Nothing waits for the answer: a watcher that refuses shows no icon either way.
    dbus_message_set_no_reply(call.get(), true);
    m_bus->send(std::move(call));
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    // The same cache key means the same icon, so repeated calls send no signal.
    if (icon.cacheKey() == m_iconKey)
        return;
    m_iconKey = icon.cacheKey();
    const QString name = icon.name();
    m_themePath = m_theme.locate(name);
    // Example: an icon named "tessa" found in a hicolor folder is sent by name and no pictures are
    // drawn. An icon with an empty name, or one not found, gets an empty name, and pictures are
    // drawn for it.
    m_iconName = m_themePath.isEmpty() ? QString() : name;
    // Drawn pictures stay cached by key, so switching back to an earlier icon reuses them.
    if (m_iconName.isEmpty() && !m_pictures.contains(m_iconKey))
        m_pictures.insert(m_iconKey, SniTypes::pixmaps(icon, pictureSizes()));
    if (m_item)
        m_item->emitSignal("NewIcon");
}

void StatusNotifierItem::setToolTip(const QString& tip)
{
    if (tip == m_tip)
        return;
    m_tip = tip;
    if (m_item)
        m_item->emitSignal("NewToolTip");
}

void StatusNotifierItem::setMenu(QMenu* menu)
{
    // The adaptor refers to the exporter, so it is destroyed first.
    m_menuObject.reset();
    m_menu.reset();
    if (!menu)
        return;
    m_menu = std::make_unique<DBusMenuExporter>(menu);
    connect(m_menu.get(), &DBusMenuExporter::menuAboutToShow, this,
            &StatusNotifierItem::menuAboutToShow);
    // If the item is not exported, the exporter is still kept, but Menu reads "/NO_DBUSMENU".
    if (exported())
        m_menuObject = std::make_unique<DBusMenuAdaptor>(*m_bus, *m_menu);
}

} // namespace tessa::sni
