#include "platform/system/SystemClock.h"

#include <QDateTime>
#include <QThread>

SystemClock::SystemClock()
{
    m_timer.start();
}

DateTime SystemClock::now() const
{
    const QDateTime t = QDateTime::currentDateTime();
    const QDate d = t.date();
    const QTime h = t.time();
    return DateTime::fromCivil(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
}

std::int64_t SystemClock::tickMs() const
{
    return m_timer.elapsed();
}

void SystemClock::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
