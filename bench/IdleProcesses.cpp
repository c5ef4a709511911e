/*
 * Forks up to kMax children that do nothing but pause, each set to be killed by the kernel if the
 * parent dies. A failed fork ends the loop, so count() may be below what was asked. The destructor
 * kills every child, then reaps them.
 */
#include "IdleProcesses.h"

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

IdleProcesses::IdleProcesses(int count)
{
    count = std::clamp(count, 0, kMax);
    m_pids.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;)
                ::pause();
        }
        if (pid < 0)
            break;
        m_pids.push_back(pid);
    }
}

IdleProcesses::~IdleProcesses()
{
    for (pid_t pid : m_pids)
        ::kill(pid, SIGKILL);
    for (pid_t pid : m_pids)
        ::waitpid(pid, nullptr, 0);
}
