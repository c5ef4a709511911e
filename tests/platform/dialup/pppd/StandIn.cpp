#include "platform/dialup/pppd/StandIn.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

StandIn::StandIn(const QList<QByteArray>& args, int keepFd)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    // storage owns the argument bytes and argv points into them, so storage must outlive execv.
    // Its first entry makes argv[0] "pppd".
    std::vector<QByteArray> storage{QByteArrayLiteral("pppd")};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        // Clearing FD_CLOEXEC lets the kept descriptor survive execv, while the descriptors opened
        // with O_CLOEXEC close.
        if (keepFd >= 0)
            ::fcntl(keepFd, F_SETFD, 0);
        ::execv(TESSA_STANDIN_PPPD, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    m_out = pipeFds[0];
    QByteArray line;
    if (m_pid > 0 && (!readLine(line, 5000) || line != "READY")) {
        ::kill(m_pid, SIGKILL);
        waitForExit(5000);
    }
}

StandIn::~StandIn()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        ::close(m_out);
}

bool StandIn::receivedTerm(int timeoutMs)
{
    QByteArray line;
    return readLine(line, timeoutMs) && line == "SIGTERM";
}

bool StandIn::waitForExit(int timeoutMs)
{
    // Polls every 10 ms without blocking. Setting m_pid to -1 once the child is reaped keeps the
    // destructor from signalling it again.
    for (int waited = 0; m_pid > 0; waited += 10) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return true;
        }
        if (waited >= timeoutMs)
            return false;
        ::usleep(10'000);
    }
    return true;
}

bool StandIn::readLine(QByteArray& line, int timeoutMs)
{
    for (;;) {
        // An earlier read may have left whole lines buffered, so these are returned before any
        // poll.
        const qsizetype newline = m_pending.indexOf('\n');
        if (newline >= 0) {
            line = m_pending.left(newline);
            m_pending.remove(0, newline + 1);
            return true;
        }
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buffer[64];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_pending.append(buffer, n);
    }
}
