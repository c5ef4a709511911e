/*
 * Implements the Clock with the real-time clock for local time (cached per second), an
 * elapsed-time timer started at construction for ticks, and QThread for sleeps.
 */
#include "platform/system/SystemClock.h"

#include <QThread>

SystemClock::SystemClock()
{
    m_timer.start();
}

DateTime SystemClock::now() const
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    // Only a new second re-reads the zone and converts; within the same second the cached m_local
    // is returned.
    if (t.tv_sec != m_second) {
        // A change of the machine's time zone shows from the next second on.
        ::tzset();
        std::tm local{};
        ::localtime_r(&t.tv_sec, &local);
        m_local = DateTime::fromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour, local.tm_min, local.tm_sec);
        m_second = t.tv_sec;
    }
    return m_local;
}

std::int64_t SystemClock::tickMs() const
{
    return m_timer.elapsed();
}

void SystemClock::sleepMs(int ms)
{
    // Zero or negative durations return at once.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
