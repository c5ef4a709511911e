#pragma once

// A timer that wakes nothing of its own: it rides on a carrier timer and falls
// due on every n-th tick of the carrier while it is on. Two periodic jobs then
// share one wake-up of the program.
class TickShare {
public:
    explicit TickShare(int everyTicks) : m_every(everyTicks) {}

    // The first turn comes after the full number of ticks from now.
    void start()
    {
        m_active = true;
        m_count = 0;
    }
    void stop() { m_active = false; }
    bool isActive() const { return m_active; }

    // Counts one tick of the carrier; true when this tick is its turn.
    bool tick()
    {
        if (!m_active || ++m_count < m_every)
            return false;
        m_count = 0;
        return true;
    }

private:
    int m_every;
    int m_count = 0;
    bool m_active = false;
};
