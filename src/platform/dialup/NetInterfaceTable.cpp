/*
 * Takes one snapshot of the system's network interfaces with getifaddrs and keeps, for each name,
 * whether it is up, running and has an IPv4 address; find looks a name up in that snapshot and
 * gives null for an unknown one.
 */
#include "platform/dialup/NetInterfaceTable.h"

#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Deleter for the unique_ptr, so the list from getifaddrs is freed on every return path.
struct IfaddrsFree {
    void operator()(ifaddrs* list) const { ::freeifaddrs(list); }
};

} // namespace

std::optional<NetInterfaceTable> NetInterfaceTable::read()
{
    ifaddrs* raw = nullptr;
    if (::getifaddrs(&raw) != 0)
        return std::nullopt;
    const std::unique_ptr<ifaddrs, IfaddrsFree> list(raw);
    NetInterfaceTable table;
    // Each interface appears once per address family, with the same flags.
    for (const ifaddrs* item = list.get(); item != nullptr; item = item->ifa_next) {
        if (item->ifa_name == nullptr)
            continue;
        // operator[] makes the entry on a name's first item; later items of that name set up and
        // running again, while ipv4 is only ever set true, so one IPv4 address anywhere marks it.
        Interface& entry = table.m_interfaces[QByteArray(item->ifa_name)];
        entry.up = (item->ifa_flags & IFF_UP) != 0;
        entry.running = (item->ifa_flags & IFF_RUNNING) != 0;
        if (item->ifa_addr != nullptr && item->ifa_addr->sa_family == AF_INET)
            entry.ipv4 = true;
    }
    return table;
}

const NetInterfaceTable::Interface* NetInterfaceTable::find(const QByteArray& name) const
{
    const auto it = m_interfaces.find(name);
    // The pointer points into this table's map and is valid only while the table lives.
    return it == m_interfaces.end() ? nullptr : &it->second;
}
