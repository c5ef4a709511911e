#include "accounting/VolumeCounter.h"

void VolumeCounter::start(const std::optional<LinkCounters>& reading)
{
    m_last = reading;
    m_received = 0;
    m_sent = 0;
}

void VolumeCounter::update(const std::optional<LinkCounters>& reading)
{
    if (!reading)
        return;
    if (!m_last) {
        // The first reading of a connection whose counters could not be read
        // at its start: the base, as at the start.
        m_last = reading;
        return;
    }
    const bool anew = reading->link != 0 && m_last->link != 0 && reading->link != m_last->link;
    m_received = saturatingAdd(m_received, anew ? reading->received
                                                : growth(m_last->received, reading->received));
    m_sent = saturatingAdd(m_sent, anew ? reading->sent : growth(m_last->sent, reading->sent));
    m_last = reading;
}

std::uint64_t VolumeCounter::growth(std::uint64_t before, std::uint64_t now)
{
    return now >= before ? now - before : now;
}

std::uint64_t VolumeCounter::saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}
