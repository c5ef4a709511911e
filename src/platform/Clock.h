#pragma once

#include "common/DateTime.h"

#include <cstdint>

// The present moment and a monotonic millisecond counter.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;        // local time, whole seconds
    virtual std::int64_t tickMs() const = 0; // monotonic milliseconds
    virtual void sleepMs(int ms) = 0;
};
