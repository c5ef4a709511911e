#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <deque>

#include <dbus/dbus.h>

namespace tessa::sni {

// Appends the arguments of a message, containers opened and closed in turn:
//   DBusWriter(reply).open(DBUS_TYPE_STRUCT).int32(1).string(s).close();
// A variant takes the signature of what it holds. Nothing is checked here:
// the callers write the signatures their protocols name.
class DBusWriter {
public:
    explicit DBusWriter(DBusMessage* message);
    DBusWriter(const DBusWriter&) = delete;
    DBusWriter& operator=(const DBusWriter&) = delete;

    DBusWriter& string(const QString& value);
    DBusWriter& objectPath(const QString& value);
    DBusWriter& int32(int value);
    DBusWriter& uint32(uint value);
    DBusWriter& boolean(bool value);
    DBusWriter& bytes(const QByteArray& value);
    // A truth value or a whole number in a variant of its own type; anything
    // else as a string.
    DBusWriter& variant(const QVariant& value);

    // signature: the element type of an array, the contents of a variant;
    // none for a structure or a dictionary entry.
    DBusWriter& open(int type, const char* signature = nullptr);
    DBusWriter& close();

private:
    DBusWriter& basic(int type, const void* value);
    DBusWriter& text(int type, const QString& value);
    DBusMessageIter& top() { return m_open.back(); }

    // Each open container keeps the address it was opened at.
    std::deque<DBusMessageIter> m_open;
};

} // namespace tessa::sni
