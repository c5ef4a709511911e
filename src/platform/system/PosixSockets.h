#pragma once

#include "platform/SocketService.h"

#include <QString>
#include <functional>

// Host name and addresses from the C library. A desktop's own host name
// usually resolves to a loopback address (127.0.1.1), which says nothing about
// the address the dial-up link was given; the addresses of the interfaces that
// are up answer instead, point-to-point links first.
class PosixSockets final : public SocketService {
public:
    struct Interface {
        QString name;
        QByteArray address; // IPv4, four bytes in network order
        bool up = false;
        bool loopback = false;
        bool pointToPoint = false;
    };
    // Where the answers come from: the system unless a test gives its own.
    struct Sources {
        std::function<int(char* buffer, int size)> hostName; // 0, or an errno value
        // Addresses, or nothing with a getaddrinfo error code in error.
        std::function<std::optional<QList<QByteArray>>(const QByteArray& name, int& error)> lookup;
        std::function<QList<Interface>()> interfaces;
    };

    PosixSockets();
    explicit PosixSockets(Sources sources);

    int startup(std::uint16_t requestedVersion, StartupData& data) override;
    int cleanup() override;
    int gethostname(QByteArray& buffer, int size) override;
    std::optional<QList<QByteArray>> resolve(const QByteArray& name) override;
    int lastError() const override { return m_lastError; }

    static Sources systemSources();
    // The answer for a resolution: the resolved addresses, unless all are
    // loopback and some interface that is up has another address.
    static QList<QByteArray> chooseAddresses(const QList<QByteArray>& resolved,
                                             const QList<Interface>& interfaces);
    static bool isLoopback(const QByteArray& address);

private:
    Sources m_sources;
    int m_started = 0;
    int m_lastError = 0;
};
