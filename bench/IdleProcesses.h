#pragma once

#include <sys/types.h>
#include <vector>

// Extra idle processes for a benchmark: children that only wait, ended and
// reaped on destruction (and killed with this process if it dies first).
class IdleProcesses {
public:
    explicit IdleProcesses(int count);
    ~IdleProcesses();
    IdleProcesses(const IdleProcesses&) = delete;
    IdleProcesses& operator=(const IdleProcesses&) = delete;

    int count() const { return static_cast<int>(m_pids.size()); }

    // At most this many, whatever is asked.
    static constexpr int kMax = 4000;

private:
    std::vector<pid_t> m_pids;
};
