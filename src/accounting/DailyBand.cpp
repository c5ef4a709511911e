/*
 * Keeps a daily band's start, end and warning moments in seconds since midnight and decides, at
 * each check, whether the time lies in the band and which pop-up to raise. refresh caches the
 * hours and derives the three moments; check refreshes them, tests membership and fires each
 * pop-up once per window. The shown flag is cleared by any gated check outside all three windows,
 * which re-arms the next pop-up.
 */
#include "accounting/DailyBand.h"

#include "accounting/InfoPopups.h"

#include <algorithm>

namespace {

constexpr int kWindowSeconds = 5;
constexpr int kWarnSeconds = 300;

int timeOfDay(DateTime t)
{
    // Seconds since midnight, from the difference between now and its own date.
    return static_cast<int>(t - t.date());
}

// Hours already in 0-23.
bool inBand(int t, int startHour, int endHour)
{
    if (endHour >= startHour)
        return startHour * 3600 <= t && t < endHour * 3600; // equal hours: empty
    // Example for 23 to 8: 02:00 is 7200, below 28800, so in the band; 12:00 meets neither side.
    return t >= startHour * 3600 || t < endHour * 3600;     // across midnight
}

bool inWindow(int t, int moment)
{
    const int d = t - moment;
    // A check within seconds 0 to 4 after the moment counts: bandIn 82800 matches t 82803 but not
    // 82805.
    return d >= 0 && d < kWindowSeconds;
}

} // namespace

DailyBand::DailyBand(InfoPopups& popups, Texts texts) : m_popups(popups), m_texts(std::move(texts))
{
}

int DailyBand::clampHour(int hour)
{
    return std::clamp(hour, 0, 23);
}

bool DailyBand::holds(DateTime now, int startHour, int endHour)
{
    return inBand(timeOfDay(now), clampHour(startHour), clampHour(endHour));
}

void DailyBand::refresh(int startHour, int endHour)
{
    m_startHour = startHour;
    m_endHour = endHour;
    m_bandIn = m_startHour * 3600;
    m_bandOut = m_endHour * 3600;
    // For a band ending at 0, bandWarn is -300, which no time of day reaches, so no warning
    // pop-up.
    m_bandWarn = m_bandOut - kWarnSeconds;
}

bool DailyBand::contains(int t) const
{
    return inBand(t, m_startHour, m_endHour);
}

void DailyBand::popUpOnce(const QString& text)
{
    if (m_popShown)
        return;
    m_popups.showNotice(text, kPopUpSeconds);
    m_popShown = true;
}

bool DailyBand::check(DateTime now, int startHour, int endHour, bool popUp)
{
    startHour = clampHour(startHour);
    endHour = clampHour(endHour);
    // Hours both 0 switch the pop-ups off; the times are still refreshed while bandIn is 0.
    const bool gateOpen = popUp && startHour + endHour != 0;
    if (gateOpen || m_bandIn == 0)
        refresh(startHour, endHour);

    const int t = timeOfDay(now);
    const bool inBand = contains(t);
    if (!gateOpen)
        return inBand;

    if (inBand) {
        if (inWindow(t, m_bandIn))
            popUpOnce(m_texts.begun);
        else if (inWindow(t, m_bandWarn))
            popUpOnce(m_texts.warning);
        else
            m_popShown = false;
    } else if (inWindow(t, m_bandOut)) {
        popUpOnce(m_texts.ended);
    } else {
        m_popShown = false;
    }
    return inBand;
}

std::optional<std::int64_t> DailyBand::secondsToEnd(DateTime now) const
{
    const int t = timeOfDay(now);
    if (!contains(t))
        return std::nullopt;
    // Across midnight, band 23 to 8 at 23:30 (84600): 86400 - 84600 + 28800 = 30600 seconds.
    return t < m_bandOut ? m_bandOut - t : 86400 - t + m_bandOut;
}
