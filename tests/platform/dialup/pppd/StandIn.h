#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

// Runs the stand-in pppd as a child process with the given arguments (after the
// program name "pppd") and reads what it reports. Ends it on destruction.
class StandIn {
public:
    // keepFd: a descriptor the stand-in inherits and holds (-1: none).
    explicit StandIn(const QList<QByteArray>& args, int keepFd = -1);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    std::uint32_t pid() const { return static_cast<std::uint32_t>(m_pid); }
    bool started() const { return m_pid > 0; }
    // Waits up to timeoutMs for the stand-in to report a SIGTERM.
    bool receivedTerm(int timeoutMs);
    // Waits for the process to end and reaps it; false after timeoutMs.
    bool waitForExit(int timeoutMs);

private:
    bool readLine(QByteArray& line, int timeoutMs);

    int m_pid = -1;
    int m_out = -1;
    QByteArray m_pending;
};
