#pragma once

#include "platform/SocketService.h"

#include <algorithm>

// A sockets layer whose start-up, host name and addresses the test scripts.
class FakeSockets final : public SocketService {
public:
    int startup(std::uint16_t requested, StartupData& data) override
    {
        ++startups;
        requestedVersion = requested;
        if (startupError != 0) {
            m_lastError = startupError;
            return startupError;
        }
        data = reported;
        ++started;
        return 0;
    }
    int cleanup() override
    {
        ++cleanups;
        if (cleanupResult != 0)
            return cleanupResult;
        if (started == 0) {
            m_lastError = NotInitialised;
            return -1;
        }
        --started;
        return 0;
    }
    int gethostname(QByteArray& buffer, int size) override
    {
        buffer.fill('\0', size);
        if (hostNameError != 0) {
            m_lastError = hostNameError;
            return -1;
        }
        const QByteArray name = hostName.left(size - 1);
        std::copy(name.begin(), name.end(), buffer.begin());
        return 0;
    }
    std::optional<QList<QByteArray>> resolve(const QByteArray& name) override
    {
        resolvedNames.append(name);
        if (!addresses)
            m_lastError = HostNotFound;
        return addresses;
    }
    int lastError() const override { return m_lastError; }

    // Script: a non-zero startupError fails the start-up with that number; a
    // non-zero cleanupResult is what the shutdown answers.
    int startupError = 0;
    StartupData reported{0x0101, 32767};
    int cleanupResult = 0;
    QByteArray hostName = "host";
    int hostNameError = 0; // non-zero: the host-name query fails with it
    std::optional<QList<QByteArray>> addresses =
        QList<QByteArray>{QByteArray("\xC0\xA8\x00\x01", 4)};

    int startups = 0;
    int cleanups = 0;
    int started = 0;
    std::uint16_t requestedVersion = 0;
    QList<QByteArray> resolvedNames;

private:
    int m_lastError = 0;
};
