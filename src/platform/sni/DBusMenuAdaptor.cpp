/*
 * Exports a DBusMenuExporter's menu at /MenuBar under the com.canonical.dbusmenu interface through
 * one BusObject. It publishes four constant properties and turns each method call into queries or
 * events on the exporter, whose answers are written with DBusWriter. The exporter's layoutUpdated
 * signal is relayed as the LayoutUpdated bus signal. Calls with a wrong signature return false so
 * BusObject answers InvalidArgs. Arrays of ids, names or events longer than fixed bounds get
 * LimitsExceeded instead.
 */
#include "platform/sni/DBusMenuAdaptor.h"

#include "platform/sni/BusObject.h"
#include "platform/sni/DBusMenuExporter.h"

#include <QSet>
#include <QStringList>
#include <array>
#include <optional>

namespace tessa::sni {

namespace {

// Holds only the methods and signals of the interface. BusObject wraps them with the property
// elements and the standard interfaces.
const QString kMenuXml = QStringLiteral(
    "  <method name=\"GetLayout\"><arg type=\"i\" name=\"parentId\" direction=\"in\"/>"
    "<arg type=\"i\" name=\"recursionDepth\" direction=\"in\"/>"
    "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
    "<arg type=\"u\" name=\"revision\" direction=\"out\"/>"
    "<arg type=\"(ia{sv}av)\" name=\"layout\" direction=\"out\"/></method>\n"
    "  <method name=\"GetGroupProperties\"><arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
    "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
    "<arg type=\"a(ia{sv})\" name=\"properties\" direction=\"out\"/></method>\n"
    "  <method name=\"GetProperty\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"s\" name=\"name\" direction=\"in\"/>"
    "<arg type=\"v\" name=\"value\" direction=\"out\"/></method>\n"
    "  <method name=\"Event\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"s\" name=\"eventId\" direction=\"in\"/>"
    "<arg type=\"v\" name=\"data\" direction=\"in\"/>"
    "<arg type=\"u\" name=\"timestamp\" direction=\"in\"/></method>\n"
    "  <method name=\"EventGroup\"><arg type=\"a(isvu)\" name=\"events\" direction=\"in\"/>"
    "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/></method>\n"
    "  <method name=\"AboutToShow\"><arg type=\"i\" name=\"id\" direction=\"in\"/>"
    "<arg type=\"b\" name=\"needUpdate\" direction=\"out\"/></method>\n"
    "  <method name=\"AboutToShowGroup\"><arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
    "<arg type=\"ai\" name=\"updatesNeeded\" direction=\"out\"/>"
    "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/></method>\n"
    "  <signal name=\"ItemsPropertiesUpdated\"><arg type=\"a(ia{sv})\" name=\"updatedProps\"/>"
    "<arg type=\"a(ias)\" name=\"removedProps\"/></signal>\n"
    "  <signal name=\"LayoutUpdated\"><arg type=\"u\" name=\"revision\"/>"
    "<arg type=\"i\" name=\"parent\"/></signal>\n"
    "  <signal name=\"ItemActivationRequested\"><arg type=\"i\" name=\"id\"/>"
    "<arg type=\"u\" name=\"timestamp\"/></signal>\n");

// Writes a{sv}: each entry is a string key and a variant made from the QVariant, in QVariantMap's
// key order.
void writeProperties(DBusWriter& w, const QVariantMap& properties)
{
    w.open(DBUS_TYPE_ARRAY, "{sv}");
    for (auto it = properties.begin(); it != properties.end(); ++it)
        w.open(DBUS_TYPE_DICT_ENTRY).string(it.key()).variant(it.value()).close();
    w.close();
}

// Writes (ia{sv}av): the id, the properties, then each child wrapped in a variant of the same
// struct signature by recursion. The final double close ends the child array and then the struct.
// Recursion follows the depth of the layout given.
void writeLayout(DBusWriter& w, const DBusMenuLayout& item)
{
    w.open(DBUS_TYPE_STRUCT).int32(item.id);
    writeProperties(w, item.properties);
    w.open(DBUS_TYPE_ARRAY, DBUS_TYPE_VARIANT_AS_STRING);
    for (const DBusMenuLayout& child : item.children) {
        w.open(DBUS_TYPE_VARIANT, "(ia{sv}av)");
        writeLayout(w, child);
        w.close();
    }
    w.close().close();
}

void writeIds(DBusWriter& w, const QList<int>& ids)
{
    w.open(DBUS_TYPE_ARRAY, DBUS_TYPE_INT32_AS_STRING);
    for (int id : ids)
        w.int32(id);
    w.close();
}

// What one question may name. A panel names each item of the menu and the
// few properties it draws; a question far beyond either is no panel's, and is
// refused before anything is read out of it, so that no peer can hold the
// main thread (the ticks) with the size of what it asks.
constexpr int kMaxIds = 1024;
constexpr int kMaxNames = 64;
// The error name that refuse sends.
const char* const kLimitsExceeded = "org.freedesktop.DBus.Error.LimitsExceeded";

// The elements of the array at the iterator, each once in the order first
// named; nullopt when there are more than `limit` of them.
std::optional<QList<int>> uniqueIds(DBusMessageIter* array, int limit)
{
    // The count includes duplicates, so 1025 copies of one id are refused though they name one
    // item.
    if (dbus_message_iter_get_element_count(array) > limit)
        return std::nullopt;
    DBusMessageIter element;
    dbus_message_iter_recurse(array, &element);
    const dbus_int32_t* values = nullptr;
    int count = 0;
    // int32 is a fixed-size type, so the elements are read as one block rather than stepped
    // through.
    dbus_message_iter_get_fixed_array(&element, &values, &count);
    QList<int> ids;
    QSet<int> seen;
    // Duplicates are dropped in first-seen order: [5, 3, 5, 7] becomes [5, 3, 7].
    for (int i = 0; i < count; ++i)
        if (!seen.contains(values[i])) {
            seen.insert(values[i]);
            ids.append(values[i]);
        }
    return ids;
}

// As uniqueIds, of an array of strings.
std::optional<QStringList> uniqueStrings(DBusMessageIter* array, int limit)
{
    if (dbus_message_iter_get_element_count(array) > limit)
        return std::nullopt;
    DBusMessageIter element;
    dbus_message_iter_recurse(array, &element);
    QStringList strings;
    // The loop ends at the array's end, where the element type is no longer a string.
    for (; dbus_message_iter_get_arg_type(&element) == DBUS_TYPE_STRING;
         dbus_message_iter_next(&element)) {
        const char* value = nullptr;
        dbus_message_iter_get_basic(&element, &value);
        strings.append(QString::fromUtf8(value));
    }
    // removeDuplicates keeps the first of each name, so order is kept.
    strings.removeDuplicates();
    return strings;
}

// Answers a question too large to be a panel's.
void refuse(BusObject& object, DBusMessage* call, const QString& why)
{
    object.error(call, kLimitsExceeded, why);
}

// The arguments of a call with the signature, one iterator each; false when
// the call carries others.
template <size_t N>
bool arguments(DBusMessage* call, const char* signature, std::array<DBusMessageIter, N>& args)
{
    // Checking the whole signature first makes every iterator below point at an argument of the
    // expected type, so later reads cannot mismatch.
    if (!dbus_message_has_signature(call, signature))
        return false;
    dbus_message_iter_init(call, &args[0]);
    // Each iterator is a copy of the one before, advanced by one argument, so args[i] points at
    // argument i.
    for (size_t i = 1; i < N; ++i) {
        args[i] = args[i - 1];
        dbus_message_iter_next(&args[i]);
    }
    return true;
}

} // namespace

DBusMenuAdaptor::DBusMenuAdaptor(BusConnection& bus, DBusMenuExporter& menu)
    : m_menu(menu),
      m_object(std::make_unique<BusObject>(bus, "/MenuBar", "com.canonical.dbusmenu", kMenuXml))
{
    // Constant values, so these Writers read no state.
    m_object->addProperty("Version", "u", [](DBusWriter& w) { w.uint32(3); });
    m_object->addProperty("TextDirection", "s",
                          [](DBusWriter& w) { w.string(QStringLiteral("ltr")); });
    m_object->addProperty("Status", "s", [](DBusWriter& w) { w.string(QStringLiteral("normal")); });
    m_object->addProperty("IconThemePath", "as",
                          [](DBusWriter& w) { w.open(DBUS_TYPE_ARRAY, "s").close(); });
    addMethods();
    // With this as the context object, the relay stops once the adaptor is destroyed. The revision
    // and parent are forwarded unchanged.
    connect(&m_menu, &DBusMenuExporter::layoutUpdated, this, [this](uint revision, int parent) {
        m_object->emitSignal("LayoutUpdated",
                             [&](DBusWriter& w) { w.uint32(revision).int32(parent); });
    });
}

DBusMenuAdaptor::~DBusMenuAdaptor() = default;

bool DBusMenuAdaptor::exported() const
{
    return m_object->exported();
}

const std::string& DBusMenuAdaptor::path() const
{
    return m_object->path();
}

void DBusMenuAdaptor::addMethods()
{
    // The Methods are stored inside the object they point to, so that pointer is valid whenever
    // they run.
    BusObject* object = m_object.get();
    DBusMenuExporter* menu = &m_menu;
    object->addMethod("GetLayout", [object, menu](DBusMessage* call) {
        std::array<DBusMessageIter, 3> args;
        if (!arguments(call, "iias", args))
            return false;
        dbus_int32_t parent = 0;
        dbus_int32_t depth = 0;
        dbus_message_iter_get_basic(&args[0], &parent);
        dbus_message_iter_get_basic(&args[1], &depth);
        // Names are refused before the menu is asked anything.
        const std::optional<QStringList> names = uniqueStrings(&args[2], kMaxNames);
        if (!names) {
            refuse(*object, call, QStringLiteral("more than %1 property names").arg(kMaxNames));
            return true;
        }
        // The menu's own depth bounds the answer, whatever depth is asked.
        const DBusMenuLayout layout = menu->layout(parent, depth, *names);
        // The revision is read when the reply is written, right after the layout was built on the
        // same thread.
        object->reply(call, [&](DBusWriter& w) {
            w.uint32(menu->revision());
            writeLayout(w, layout);
        });
        return true;
    });
    object->addMethod("GetGroupProperties", [object, menu](DBusMessage* call) {
        std::array<DBusMessageIter, 2> args;
        if (!arguments(call, "aias", args))
            return false;
        const std::optional<QList<int>> asked = uniqueIds(&args[0], kMaxIds);
        // Names are read only when the ids are within bounds, so one nullopt stands for either
        // overflow, and the single message names both limits.
        const std::optional<QStringList> names =
            asked ? uniqueStrings(&args[1], kMaxNames) : std::nullopt;
        if (!names) {
            refuse(*object, call,
                   QStringLiteral("more than %1 ids or %2 property names")
                       .arg(kMaxIds)
                       .arg(kMaxNames));
            return true;
        }
        object->reply(call, [&](DBusWriter& w) {
            w.open(DBUS_TYPE_ARRAY, "(ia{sv})");
            for (int id : *asked) {
                // Ids the menu lacks are left out of the answer without an error.
                if (!menu->exists(id))
                    continue;
                w.open(DBUS_TYPE_STRUCT).int32(id);
                writeProperties(w, menu->properties(id, *names));
                w.close();
            }
            w.close();
        });
        return true;
    });
    object->addMethod("GetProperty", [object, menu](DBusMessage* call) {
        dbus_int32_t id = 0;
        const char* name = nullptr;
        if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &id, DBUS_TYPE_STRING, &name,
                                   DBUS_TYPE_INVALID))
            return false;
        // Only the one name is asked for and picked out of the map. An absent key gives value() a
        // default-constructed QVariant to write.
        const QString key = QString::fromUtf8(name);
        object->reply(call,
                      [&](DBusWriter& w) { w.variant(menu->properties(id, {key}).value(key)); });
        return true;
    });
    object->addMethod("Event", [object, menu](DBusMessage* call) {
        dbus_int32_t id = 0;
        const char* event = nullptr;
        // dbus_message_get_args reads only the two leading arguments, so the signature check is
        // what requires the variant and timestamp after them. Neither is read.
        if (!dbus_message_has_signature(call, "isvu") ||
            !dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &id, DBUS_TYPE_STRING, &event,
                                   DBUS_TYPE_INVALID))
            return false;
        // The reply is queued before the exporter handles the event.
        object->reply(call);
        menu->event(id, QString::fromUtf8(event));
        return true;
    });
    object->addMethod("EventGroup", [object, menu](DBusMessage* call) {
        std::array<DBusMessageIter, 1> args;
        if (!arguments(call, "a(isvu)", args))
            return false;
        // One event for each item is all a panel ever sends together.
        if (dbus_message_iter_get_element_count(&args[0]) > menu->itemCount()) {
            refuse(*object, call, QStringLiteral("more events than the menu has items"));
            return true;
        }
        QList<int> errors;
        DBusMessageIter event;
        dbus_message_iter_recurse(&args[0], &event);
        // The signature makes each element a struct of int32, string, variant and uint32, so the
        // two reads below are correctly typed. The variant and timestamp are skipped.
        for (; dbus_message_iter_get_arg_type(&event) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&event)) {
            DBusMessageIter field;
            dbus_message_iter_recurse(&event, &field);
            dbus_int32_t id = 0;
            const char* name = nullptr;
            dbus_message_iter_get_basic(&field, &id);
            dbus_message_iter_next(&field);
            dbus_message_iter_get_basic(&field, &name);
            // Events for known ids are delivered in the order sent. An unknown id goes into
            // idErrors once, however often it appears.
            if (menu->exists(id))
                menu->event(id, QString::fromUtf8(name));
            else if (!errors.contains(id))
                errors.append(id);
        }
        object->reply(call, [&](DBusWriter& w) { writeIds(w, errors); });
        return true;
    });
    object->addMethod("AboutToShow", [object, menu](DBusMessage* call) {
        dbus_int32_t id = 0;
        if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &id, DBUS_TYPE_INVALID))
            return false;
        // The exporter's answer becomes the needUpdate reply.
        const bool changed = menu->aboutToShow(id);
        object->reply(call, [&](DBusWriter& w) { w.boolean(changed); });
        return true;
    });
    object->addMethod("AboutToShowGroup", [object, menu](DBusMessage* call) {
        std::array<DBusMessageIter, 1> args;
        if (!arguments(call, "ai", args))
            return false;
        const std::optional<QList<int>> asked = uniqueIds(&args[0], kMaxIds);
        if (!asked) {
            refuse(*object, call, QStringLiteral("more than %1 ids").arg(kMaxIds));
            return true;
        }
        QList<int> updates;
        QList<int> errors;
        // An unknown id is reported only in idErrors, and aboutToShow runs only for ids the menu
        // has.
        for (int id : *asked) {
            if (!menu->exists(id))
                errors.append(id);
            else if (menu->aboutToShow(id))
                updates.append(id);
        }
        // Two arrays in a row, updatesNeeded then idErrors, matching the out arguments.
        object->reply(call, [&](DBusWriter& w) {
            writeIds(w, updates);
            writeIds(w, errors);
        });
        return true;
    });
}

} // namespace tessa::sni
