/*
 * Builds a message's arguments with libdbus iterators kept as a stack. The first is the message's
 * append iterator. open pushes a child iterator opened on the one below it, and close folds the
 * top back into its parent and pops it. A deque is used because growing it at the back keeps the
 * addresses of the iterators already in it, which libdbus needs while a container is open. Every
 * open must be matched by a close in reverse order.
 */
#include "platform/sni/DBusWriter.h"

namespace tessa::sni {

DBusWriter::DBusWriter(DBusMessage* message)
{
    dbus_message_iter_init_append(message, &m_open.emplace_back());
}

DBusWriter& DBusWriter::basic(int type, const void* value)
{
    dbus_message_iter_append_basic(&top(), type, value);
    return *this;
}

DBusWriter& DBusWriter::text(int type, const QString& value)
{
    // The UTF-8 copy must outlive the append call, which takes the address of the char pointer, as
    // libdbus expects for string types.
    const QByteArray utf8 = value.toUtf8();
    const char* data = utf8.constData();
    return basic(type, &data);
}

DBusWriter& DBusWriter::string(const QString& value)
{
    return text(DBUS_TYPE_STRING, value);
}

DBusWriter& DBusWriter::objectPath(const QString& value)
{
    return text(DBUS_TYPE_OBJECT_PATH, value);
}

DBusWriter& DBusWriter::int32(int value)
{
    const dbus_int32_t v = value;
    return basic(DBUS_TYPE_INT32, &v);
}

DBusWriter& DBusWriter::uint32(uint value)
{
    const dbus_uint32_t v = value;
    return basic(DBUS_TYPE_UINT32, &v);
}

DBusWriter& DBusWriter::boolean(bool value)
{
    // dbus_bool_t is a 32-bit integer, so a C++ bool is widened before it is appended.
    const dbus_bool_t v = value;
    return basic(DBUS_TYPE_BOOLEAN, &v);
}

DBusWriter& DBusWriter::bytes(const QByteArray& value)
{
    open(DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE_AS_STRING);
    const char* data = value.constData();
    // The whole byte array goes in one call; its length is narrowed to int, which libdbus takes.
    dbus_message_iter_append_fixed_array(&top(), DBUS_TYPE_BYTE, &data, int(value.size()));
    return close();
}

DBusWriter& DBusWriter::variant(const QVariant& value)
{
    // Worked cases: a QVariant holding false becomes a variant of "b", one holding 5 a variant of
    // "i", and a double 1.5 a variant of "s" holding "1.5".
    switch (value.typeId()) {
    case QMetaType::Bool:
        return open(DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING).boolean(value.toBool()).close();
    case QMetaType::Int:
        return open(DBUS_TYPE_VARIANT, DBUS_TYPE_INT32_AS_STRING).int32(value.toInt()).close();
    default:
        return open(DBUS_TYPE_VARIANT, DBUS_TYPE_STRING_AS_STRING).string(value.toString()).close();
    }
}

DBusWriter& DBusWriter::open(int type, const char* signature)
{
    DBusMessageIter& parent = top();
    dbus_message_iter_open_container(&parent, type, signature, &m_open.emplace_back());
    return *this;
}

DBusWriter& DBusWriter::close()
{
    // The element below the top is the parent iterator, so this needs an open container above the
    // message iterator.
    dbus_message_iter_close_container(&m_open[m_open.size() - 2], &m_open.back());
    m_open.pop_back();
    return *this;
}

} // namespace tessa::sni
