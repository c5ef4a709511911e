#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <optional>

class InfoPopups;

// A daily band between two whole hours (the night band of the telephone
// charges, the provider's fixed-charge band) with its membership test and the
// three pop-ups that announce it: the band begins, five minutes before its
// end, the band has ended. Each pop-up is raised by the first check within
// the first five seconds of its moment.
class DailyBand {
public:
    struct Texts {
        QString begun;
        QString warning;
        QString ended;
    };
    static constexpr int kPopUpSeconds = 20;

    DailyBand(InfoPopups& popups, Texts texts);

    // Whether now lies in the band. The hours are the owner's settings at this
    // moment; they take effect when the band times are refreshed: at every
    // check with pop-ups asked for (and the hours not both 0), otherwise only
    // while BandIn is 0. Hours outside 0-23 are clamped into that range.
    bool check(DateTime now, int startHour, int endHour, bool popUp);

    // Seconds from now until the band ends, when now lies in the band as last
    // refreshed; nothing outside it.
    std::optional<std::int64_t> secondsToEnd(DateTime now) const;

    static int clampHour(int hour);
    // Whether now lies in the band of these hours, without touching the band
    // times or the pop-ups.
    static bool holds(DateTime now, int startHour, int endHour);

    int BandIn() const { return m_bandIn; }
    int BandOut() const { return m_bandOut; }
    int BandWarn() const { return m_bandWarn; }
    bool PopShown() const { return m_popShown; }

private:
    void refresh(int startHour, int endHour);
    bool contains(int timeOfDay) const;
    void popUpOnce(const QString& text);

    InfoPopups& m_popups;
    Texts m_texts;
    int m_startHour = 0;
    int m_endHour = 0;
    int m_bandIn = 0; // seconds since midnight
    int m_bandOut = 0;
    int m_bandWarn = 0; // BandOut - 300, negative for a band that ends at midnight
    bool m_popShown = false;
};
