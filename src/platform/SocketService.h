#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

// The small part of a sockets layer the host-name lookup needs, with the error
// numbers of the classic Windows Sockets so that callers can name the failure.
class SocketService {
public:
    enum Error : int {
        Fault = 10014,      // result buffer too small or invalid
        InProgress = 10036, // blocked or busy with another call
        NetworkDown = 10050,
        VersionNotSupported = 10092,
        NotInitialised = 10093, // start-up has not been run
        HostNotFound = 11001,
        TryAgain = 11002,
        NoRecovery = 11003,
    };

    // What a successful start-up reports: the version the layer will use
    // (major in the low byte, minor in the high byte) and how many sockets it
    // supports.
    struct StartupData {
        std::uint16_t version = 0;
        std::int16_t maxSockets = 0;
    };

    virtual ~SocketService() = default;

    // Start-ups and shutdowns are counted: each user starts once and shuts down
    // once. startup answers 0 or an error number; cleanup answers 0 or -1.
    virtual int startup(std::uint16_t requestedVersion, StartupData& data) = 0;
    virtual int cleanup() = 0;
    // Writes the NUL-terminated local host name into buffer (resized to size
    // bytes); answers 0, or -1 with the reason in lastError.
    virtual int gethostname(QByteArray& buffer, int size) = 0;
    // The IPv4 addresses of a host, four bytes each in network order, in the
    // order the system gives them; nothing when the name cannot be resolved.
    virtual std::optional<QList<QByteArray>> resolve(const QByteArray& name) = 0;
    virtual int lastError() const = 0;
};
