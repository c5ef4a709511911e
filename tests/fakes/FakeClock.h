#pragma once

#include "platform/Clock.h"

// A clock the test sets. Sleeping advances both the moment and the counter.
class FakeClock final : public Clock {
public:
    explicit FakeClock(DateTime start = DateTime::fromCivil(2026, 1, 1)) : m_now(start) {}

    DateTime now() const override { return m_now; }
    std::int64_t tickMs() const override { return m_tick; }
    void sleepMs(int ms) override
    {
        slept += ms;
        advanceMs(ms);
    }

    void set(DateTime t) { m_now = t; }
    // Moves the counter on, and the moment by the whole seconds passed.
    void advanceMs(std::int64_t ms)
    {
        const std::int64_t before = m_tick / 1000;
        m_tick += ms;
        m_now = m_now.addSeconds(m_tick / 1000 - before);
    }
    void advanceSeconds(std::int64_t s) { advanceMs(s * 1000); }

    std::int64_t slept = 0;

private:
    DateTime m_now;
    std::int64_t m_tick = 0;
};
