#pragma once

#include "platform/sni/BusConnection.h"
#include "platform/sni/DBusWriter.h"

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessa::sni {

// One object of a BusConnection with one interface of its own: its methods,
// its properties as org.freedesktop.DBus.Properties reads them, and its
// description for Introspect.
class BusObject {
public:
    using Writer = std::function<void(DBusWriter&)>;
    // Answers the call (reply() or error()) and returns true; false when
    // the call's arguments are not the method's.
    using Method = std::function<bool(DBusMessage* call)>;

    // methodsXml: the <method> and <signal> elements of the interface.
    BusObject(BusConnection& bus, std::string path, std::string interface, QString methodsXml);
    ~BusObject();
    BusObject(const BusObject&) = delete;
    BusObject& operator=(const BusObject&) = delete;

    bool exported() const { return m_exported; }
    const std::string& path() const { return m_path; }

    void addProperty(const char* name, const char* signature, Writer value);
    void addMethod(const char* name, Method method);
    void emitSignal(const char* name, const Writer& arguments = {});

    void reply(DBusMessage* call, const Writer& arguments = {});
    void error(DBusMessage* call, const char* name, const QString& text);

private:
    struct Property {
        std::string signature;
        Writer value;
    };

    // Out of memory for the message: nothing is sent.
    void send(DBusMessagePtr message, const Writer& arguments);
    bool handle(DBusMessage* call);
    bool properties(DBusMessage* call);
    // An interface a Properties call names is this object's, or none.
    bool ours(const char* interface) const;
    static void writeValue(DBusWriter& w, const Property& property);
    QString introspection() const;

    BusConnection& m_bus;
    std::string m_path;
    std::string m_interface;
    QString m_methodsXml;
    std::vector<std::pair<std::string, Property>> m_properties;
    std::map<std::string, Method> m_methods;
    bool m_exported = false;
};

} // namespace tessa::sni
