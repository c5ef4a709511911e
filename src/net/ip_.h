#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class MessageBoxService;
class SocketService;

// The local host name and its IPv4 addresses. Starts the sockets layer when
// created (failures are told to the user; the object stays usable) and shuts
// it down when destroyed.
class ip_ {
public:
    ip_(SocketService& sockets, MessageBoxService& boxes);
    ~ip_();
    ip_(const ip_&) = delete;
    ip_& operator=(const ip_&) = delete;

    // Host name and the first address; "Err" for what could not be found. When
    // not even the host name is known, the address is left as it was.
    void Get_ip(QString& GetHostNameBuf, QString& GetipBuf);
    // Host name and every address followed by a comma; answers how many.
    std::int32_t Enum_ip(QString& GetHostNameBuf, QString& GetipBuf);

    // Why the last host-name query failed; empty after one that succeeded.
    QString LastErrorText() const { return m_lastErrorText; }

    static QString ErrorText(int code);
    // Each byte as an unsigned decimal number, joined by dots.
    static QString AddressText(const QByteArray& address);

private:
    void startUp();
    bool localHostName(QString& name, QByteArray& raw);

    SocketService& m_sockets;
    MessageBoxService& m_boxes;
    QString m_lastErrorText;
};
