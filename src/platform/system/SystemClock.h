#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

#include <ctime>

// The machine's clocks. The local time is converted once a second at most:
// a tick asks for the present moment several times (the view, the charge
// bands), and each conversion reads the time-zone file again.
class SystemClock final : public Clock {
public:
    SystemClock();
    DateTime now() const override;
    std::int64_t tickMs() const override;
    void sleepMs(int ms) override;

private:
    QElapsedTimer m_timer;
    mutable std::time_t m_second = -1; // the second m_local was converted from
    mutable DateTime m_local;
};
