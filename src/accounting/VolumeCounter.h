#pragma once

#include "platform/DialUpService.h"

#include <cstdint>
#include <optional>

// The bytes one connection moved, summed from the readings of its interface's
// counters, one reading a tick. The first reading is the base: the count
// covers the same span as the connection time, which also starts at the first
// tick that sees the connection. After that each reading adds what the
// counters grew by. A counter below its last reading was reset (or the
// interface made anew): what it shows was counted since then and is added
// whole; an interface with another index began at zero, so its readings are
// added whole too. A reading that failed adds nothing and leaves the base, so
// nothing is ever subtracted or counted twice. Sums stop at the largest value
// rather than wrap.
class VolumeCounter {
public:
    // Starts a connection's count; reading: the counters at its first tick,
    // nothing when they could not be read.
    void start(const std::optional<LinkCounters>& reading);
    // A later tick's reading.
    void update(const std::optional<LinkCounters>& reading);

    std::uint64_t received() const { return m_received; }
    std::uint64_t sent() const { return m_sent; }
    // Whether the counters were read at least once in this connection; until
    // then the sums mean nothing.
    bool known() const { return m_last.has_value(); }

    // a + b, or the largest value when the sum does not fit.
    static std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b);

private:
    static std::uint64_t growth(std::uint64_t before, std::uint64_t now);

    std::optional<LinkCounters> m_last;
    std::uint64_t m_received = 0;
    std::uint64_t m_sent = 0;
};
