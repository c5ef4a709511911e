#pragma once

#include "AccountingEnv.h"

#include <cstdint>

// Drives an estimator as the controller's ticks do, from five seconds of idle
// before `start` to the first tick at or after `end` once the connection has
// ended. `tick(connected, counting)` makes one tick's calls and keeps
// `counting` up to date; `cost()` is the charge of the running connection.
// Returns that charge as it was just before the connection ended.
template <class Tick, class Cost>
std::int32_t driveConnection(AccountingEnv& env, DateTime start, DateTime end, Tick tick, Cost cost)
{
    env.clock.set(start.addSeconds(-5));
    bool counting = false;
    std::int32_t last = 0;
    while (true) {
        const DateTime now = env.clock.now();
        const bool connected = now >= start && now < end;
        if (!connected && counting)
            last = cost();
        tick(connected, counting);
        if (now >= end && !counting)
            return last;
        env.poll();
    }
}
