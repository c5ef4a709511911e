/*
 * Routes the calls that arrive at one exported path. Introspect is answered from the stored
 * properties and methods XML, org.freedesktop.DBus.Properties calls are served from m_properties,
 * and calls to the object's own interface, or naming no interface, go to the Method registered
 * under the member name. Replies, errors and signals all go out through BusConnection::send. reply
 * and error send nothing when the caller asked for no reply. handle reads m_properties and
 * m_methods as they stand at the time of each call.
 */
#include "platform/sni/BusObject.h"

#include <algorithm>
#include <cstring>

namespace tessa::sni {

namespace {

const char* const kProperties = "org.freedesktop.DBus.Properties";
const char* const kIntrospectable = "org.freedesktop.DBus.Introspectable";
const char* const kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// Null-tolerant: a missing header field never matches.
bool is(const char* a, const char* b)
{
    return a && std::strcmp(a, b) == 0;
}

} // namespace

BusObject::BusObject(BusConnection& bus, std::string path, std::string interface,
                     QString methodsXml)
    : m_bus(bus), m_path(std::move(path)), m_interface(std::move(interface)),
      m_methodsXml(std::move(methodsXml))
{
    // If registration fails, m_exported stays false and the destructor leaves the path alone. The
    // lambda captures this, which stays valid because the object can be neither copied nor moved
    // and unregisters in its destructor.
    m_exported = m_bus.registerPath(m_path, [this](DBusMessage* call) { return handle(call); });
}

BusObject::~BusObject()
{
    if (m_exported)
        m_bus.unregisterPath(m_path);
}

void BusObject::addProperty(const char* name, const char* signature, Writer value)
{
    // Properties keep insertion order, which GetAll and the introspection XML follow. A name added
    // twice keeps both entries, and Get finds the first.
    m_properties.emplace_back(name, Property{signature, std::move(value)});
}

void BusObject::addMethod(const char* name, Method method)
{
    // std::map::emplace keeps the first method of a name, so a later one with the same name is
    // ignored.
    m_methods.emplace(name, std::move(method));
}

void BusObject::emitSignal(const char* name, const Writer& arguments)
{
    send(DBusMessagePtr(dbus_message_new_signal(m_path.c_str(), m_interface.c_str(), name)),
         arguments);
}

void BusObject::reply(DBusMessage* call, const Writer& arguments)
{
    // Skipped for calls flagged no-reply, while the caller's Method still reports the call as
    // handled.
    if (!dbus_message_get_no_reply(call))
        send(DBusMessagePtr(dbus_message_new_method_return(call)), arguments);
}

void BusObject::send(DBusMessagePtr message, const Writer& arguments)
{
    if (!message)
        return;
    // With no Writer the message goes out with no arguments, as the empty reply to Event does.
    if (arguments) {
        DBusWriter writer(message.get());
        arguments(writer);
    }
    m_bus.send(std::move(message));
}

void BusObject::error(DBusMessage* call, const char* name, const QString& text)
{
    if (dbus_message_get_no_reply(call))
        return;
    if (DBusMessagePtr answer{dbus_message_new_error(call, name, text.toUtf8().constData())})
        m_bus.send(std::move(answer));
}

bool BusObject::handle(DBusMessage* call)
{
    // Signals and replies on this path are left to libdbus.
    if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return false;
    const char* interface = dbus_message_get_interface(call);
    const char* member = dbus_message_get_member(call);
    // Introspect and Properties are served whatever m_interface is.
    if (is(interface, kIntrospectable) && is(member, "Introspect")) {
        reply(call, [this](DBusWriter& w) { w.string(introspection()); });
        return true;
    }
    if (is(interface, kProperties))
        return properties(call);
    // A call that names another interface is left to libdbus. A call that names none is looked up
    // by member alone.
    if (interface && m_interface != interface)
        return false;
    const auto method = m_methods.find(member ? member : "");
    if (method == m_methods.end())
        return false;
    // false from a Method means wrong arguments. The call is still reported as handled, so libdbus
    // does not send a second error.
    if (!method->second(call))
        error(call, kInvalidArgs,
              QStringLiteral("wrong arguments for %1").arg(QString::fromUtf8(member)));
    return true;
}

bool BusObject::properties(DBusMessage* call)
{
    const char* member = dbus_message_get_member(call);
    const char* interface = nullptr;
    const char* name = nullptr;
    // An interface other than this object's gets an empty dictionary, not an error.
    if (is(member, "GetAll") &&
        dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID)) {
        reply(call, [&](DBusWriter& w) {
            w.open(DBUS_TYPE_ARRAY, "{sv}");
            if (ours(interface)) {
                for (const auto& [key, property] : m_properties) {
                    w.open(DBUS_TYPE_DICT_ENTRY).string(QString::fromStdString(key));
                    writeValue(w, property);
                    w.close();
                }
            }
            w.close();
        });
        return true;
    }
    // Get answers UnknownProperty both for a foreign interface and for a name the object lacks.
    if (is(member, "Get") && dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &interface,
                                                   DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        const auto found = std::find_if(m_properties.begin(), m_properties.end(),
                                        [name](const auto& entry) { return entry.first == name; });
        if (ours(interface) && found != m_properties.end())
            reply(call, [&](DBusWriter& w) { writeValue(w, found->second); });
        else
            error(call, "org.freedesktop.DBus.Error.UnknownProperty",
                  QStringLiteral("no property %1").arg(QString::fromUtf8(name)));
        return true;
    }
    // Set is refused whatever its arguments.
    if (is(member, "Set")) {
        error(call, "org.freedesktop.DBus.Error.PropertyReadOnly",
              QStringLiteral("the properties are read-only"));
        return true;
    }
    // Any other Properties member, or Get or GetAll with wrong arguments, ends here. Returning
    // true keeps libdbus from adding its own error.
    error(call, kInvalidArgs, QStringLiteral("wrong arguments"));
    return true;
}

bool BusObject::ours(const char* interface) const
{
    // An empty interface string matches any. Callers pass only strings read by a successful
    // dbus_message_get_args.
    return !*interface || m_interface == interface;
}

void BusObject::writeValue(DBusWriter& w, const Property& property)
{
    // The Writer must write exactly one value of the declared signature inside the variant.
    w.open(DBUS_TYPE_VARIANT, property.signature.c_str());
    property.value(w);
    w.close();
}

QString BusObject::introspection() const
{
    QString xml = QStringLiteral(
        "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n"
        " <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
        "  <method name=\"Introspect\"><arg type=\"s\" direction=\"out\"/></method>\n"
        " </interface>\n"
        " <interface name=\"org.freedesktop.DBus.Properties\">\n"
        "  <method name=\"Get\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" "
        "direction=\"in\"/><arg type=\"v\" direction=\"out\"/></method>\n"
        "  <method name=\"GetAll\"><arg type=\"s\" direction=\"in\"/><arg type=\"a{sv}\" "
        "direction=\"out\"/></method>\n"
        "  <method name=\"Set\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" "
        "direction=\"in\"/><arg type=\"v\" direction=\"in\"/></method>\n"
        " </interface>\n");
    // m_methodsXml is appended verbatim inside the object's own interface element, after the
    // read-only property elements.
    xml += QStringLiteral(" <interface name=\"%1\">\n").arg(QString::fromStdString(m_interface));
    for (const auto& [name, property] : m_properties)
        xml += QStringLiteral("  <property name=\"%1\" type=\"%2\" access=\"read\"/>\n")
                   .arg(QString::fromStdString(name), QString::fromStdString(property.signature));
    xml += m_methodsXml;
    xml += QStringLiteral(" </interface>\n</node>\n");
    return xml;
}

} // namespace tessa::sni
