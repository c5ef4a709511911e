#pragma once

#include <QByteArray>
#include <map>
#include <optional>

// The network interfaces of this machine (of the program's network namespace)
// at one moment: which exist, which are up and running, which have an IPv4
// address.
class NetInterfaceTable {
public:
    struct Interface {
        bool up = false;
        bool running = false;
        bool ipv4 = false;
    };

    // nullopt when the system could not list them.
    static std::optional<NetInterfaceTable> read();

    const Interface* find(const QByteArray& name) const;

private:
    std::map<QByteArray, Interface> m_interfaces;
};
