/*
 * Uses a self-pipe: the signal handler writes the signal number as one byte into a socket pair,
 * and a QSocketNotifier on the read end emits terminationRequested from the event loop. The pair
 * is process-wide and made once. Each watcher installs the handlers, and its destructor puts back
 * the default actions.
 */
#include "platform/system/TerminationWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int sig)
{
    const unsigned char b = static_cast<unsigned char>(sig);
    // write is async-signal-safe; with the write end non-blocking, a full buffer loses the byte
    // instead of stalling the handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no notifier or handlers are set up and the signals keep their
    // default actions.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::readSignal);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    for (int s : kSignals)
        ::signal(s, SIG_DFL);
}

void TerminationWatcher::readSignal()
{
    unsigned char b = 0;
    if (::read(g_pipe[0], &b, 1) == 1)
        emit terminationRequested(b);
}
