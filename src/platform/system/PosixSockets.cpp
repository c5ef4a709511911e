/*
 * Answers host-name and address queries with the C library, in the manner of a socket service that
 * must be started before use. Startup and cleanup keep a count; every query fails with
 * NotInitialised while that count is zero. A resolution whose addresses are all loopback is
 * answered from the interfaces that are up instead. All three sources come through Sources, so the
 * selection can be run on given data.
 */
#include "platform/system/PosixSockets.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Encoded as startup reads a request: major in the low byte, minor in the high one.
constexpr std::uint16_t kVersion11 = 0x0101;

// Interrupted or would-block calls become InProgress; any errno not listed becomes NoRecovery.
int hostNameError(int err)
{
    switch (err) {
    case EFAULT:
    case EINVAL:
    case ENAMETOOLONG:
        return SocketService::Fault;
    case EAGAIN:
    case EINPROGRESS:
    case EINTR:
        return SocketService::InProgress;
    case ENETDOWN:
    case ENETUNREACH:
        return SocketService::NetworkDown;
    default:
        return SocketService::NoRecovery;
    }
}

// EAI_NODATA and EAI_ADDRFAMILY are counted only where the system defines them; a code of 0 falls
// to NoRecovery.
int lookupError(int eai)
{
    switch (eai) {
    case EAI_NONAME:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return SocketService::HostNotFound;
    case EAI_AGAIN:
        return SocketService::TryAgain;
    default:
        return SocketService::NoRecovery;
    }
}

// The caller must pass an AF_INET address; the four bytes stay in network order.
QByteArray addressBytes(const sockaddr* sa)
{
    const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
    return QByteArray(reinterpret_cast<const char*>(&in->sin_addr.s_addr), 4);
}

// The soft descriptor limit, clipped to the int16 range: 1024 stays 1024, 1048576 gives 32767, and
// unlimited or unreadable gives 32767.
std::int16_t supportedSockets()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return INT16_MAX;
    return static_cast<std::int16_t>(std::min<rlim_t>(limit.rlim_cur, INT16_MAX));
}

} // namespace

PosixSockets::PosixSockets() : PosixSockets(systemSources()) {}

PosixSockets::PosixSockets(Sources sources) : m_sources(std::move(sources)) {}

int PosixSockets::startup(std::uint16_t requestedVersion, StartupData& data)
{
    // For example, 0x0002 is major 2 and is accepted, 0x0001 is 1.0 and is refused, and 0x0101 is
    // 1.1 and is accepted; the reply is always 1.1.
    const int major = requestedVersion & 0xFF;
    const int minor = requestedVersion >> 8;
    if (major < 1 || (major == 1 && minor < 1)) {
        m_lastError = VersionNotSupported;
        return VersionNotSupported;
    }
    data.version = kVersion11;
    data.maxSockets = supportedSockets();
    ++m_started;
    return 0;
}

int PosixSockets::cleanup()
{
    if (m_started == 0) {
        m_lastError = NotInitialised;
        return -1;
    }
    --m_started;
    return 0;
}

int PosixSockets::gethostname(QByteArray& buffer, int size)
{
    // The buffer is zeroed to size first, so a failure still leaves it cleared; a negative size
    // leaves it empty.
    buffer.fill('\0', std::max(size, 0));
    if (m_started == 0) {
        m_lastError = NotInitialised;
        return -1;
    }
    if (size <= 0) {
        m_lastError = Fault;
        return -1;
    }
    const int err = m_sources.hostName(buffer.data(), size);
    if (err != 0) {
        m_lastError = hostNameError(err);
        return -1;
    }
    buffer[size - 1] = '\0'; // a name that filled the buffer comes without its end mark
    return 0;
}

std::optional<QList<QByteArray>> PosixSockets::resolve(const QByteArray& name)
{
    if (m_started == 0) {
        m_lastError = NotInitialised;
        return std::nullopt;
    }
    int err = 0;
    const auto found = m_sources.lookup(name, err);
    // An empty list counts as a failure; its error code is then 0, which maps to NoRecovery.
    if (!found || found->isEmpty()) {
        m_lastError = lookupError(err);
        return std::nullopt;
    }
    const bool allLoopback = std::all_of(found->begin(), found->end(), isLoopback);
    if (!allLoopback)
        return found;
    return chooseAddresses(*found, m_sources.interfaces());
}

bool PosixSockets::isLoopback(const QByteArray& address)
{
    return !address.isEmpty() && static_cast<unsigned char>(address[0]) == 127;
}

QList<QByteArray> PosixSockets::chooseAddresses(const QList<QByteArray>& resolved,
                                                const QList<Interface>& interfaces)
{
    if (!std::all_of(resolved.begin(), resolved.end(), isLoopback))
        return resolved;
    QList<QByteArray> links;
    QList<QByteArray> others;
    for (const Interface& i : interfaces) {
        // Interfaces that are down, flagged or addressed as loopback, or not IPv4 are skipped; a
        // repeated address keeps its first place.
        if (!i.up || i.loopback || i.address.size() != 4 || isLoopback(i.address))
            continue;
        QList<QByteArray>& to = i.pointToPoint ? links : others;
        if (!links.contains(i.address) && !others.contains(i.address))
            to.append(i.address);
    }
    links.append(others);
    return links.isEmpty() ? resolved : links;
}

PosixSockets::Sources PosixSockets::systemSources()
{
    Sources s;
    s.hostName = [](char* buffer, int size) {
        return ::gethostname(buffer, static_cast<size_t>(size)) == 0 ? 0 : errno;
    };
    s.lookup = [](const QByteArray& name, int& error) -> std::optional<QList<QByteArray>> {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM; // one answer per address
        addrinfo* raw = nullptr;
        error = getaddrinfo(name.constData(), nullptr, &hints, &raw);
        if (error != 0)
            return std::nullopt;
        // The list is freed on every path out of the loop.
        const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(raw, &freeaddrinfo);
        QList<QByteArray> found;
        for (const addrinfo* a = list.get(); a; a = a->ai_next) {
            if (a->ai_family != AF_INET || !a->ai_addr)
                continue;
            const QByteArray bytes = addressBytes(a->ai_addr);
            if (!found.contains(bytes))
                found.append(bytes);
        }
        return found;
    };
    s.interfaces = []() {
        QList<Interface> out;
        ifaddrs* raw = nullptr;
        // A failure yields no interfaces, so chooseAddresses keeps the resolved addresses.
        if (getifaddrs(&raw) != 0)
            return out;
        const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(raw, &freeifaddrs);
        for (const ifaddrs* i = list.get(); i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
                continue;
            out.append({QString::fromLocal8Bit(i->ifa_name), addressBytes(i->ifa_addr),
                        (i->ifa_flags & IFF_UP) != 0, (i->ifa_flags & IFF_LOOPBACK) != 0,
                        (i->ifa_flags & IFF_POINTOPOINT) != 0});
        }
        return out;
    };
    return s;
}
