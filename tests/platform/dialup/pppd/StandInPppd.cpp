// A stand-in for pppd in tests: built as an executable named "pppd", started
// with pppd's command line ("call NAME" ...). It holds whatever descriptors it
// inherited, writes "SIGTERM" to standard output when it receives that signal
// and ends; it also ends when its parent dies or after a minute, so a failed
// test leaves nothing behind.
#include <csignal>
#include <ctime>
#include <sys/prctl.h>
#include <unistd.h>

int main()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    // Ready: the signal is blocked, so one sent from now on is not lost.
    const char ready[] = "READY\n";
    if (::write(STDOUT_FILENO, ready, sizeof ready - 1) < 0)
        return 1;
    const timespec timeout{60, 0};
    if (sigtimedwait(&set, nullptr, &timeout) == SIGTERM) {
        const char text[] = "SIGTERM\n";
        if (::write(STDOUT_FILENO, text, sizeof text - 1) < 0)
            return 1;
        return 0;
    }
    return 2;
}
