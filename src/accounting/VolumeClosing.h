#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class ProfileService;

// The closing of a volume month, the same for every plan's month: the month
// closes on its own day (the month end or a fixed day, as the charges'
// closings), without a question, since the carrier renews the allowance
// whatever the user answers. The month's figures go into that month's section
// of "MnLog.ini" when the monthly history is kept, saved in one step, and
// only then does the month start again; a closing that could not be saved is
// told once and tried again at the next start. The first plan's keys are
// unsuffixed; a later plan's carry its id, beside the plan's name.
class VolumeClosing {
public:
    using MsgBox = std::function<int(const QString& text, int style)>;

    // The closing day: the month end, or the day after the configured one
    // (the reset day, as stored; 0: none).
    struct Rule {
        bool lastDay = true;
        std::int32_t resetDay = 0;
    };
    // What a month's closing writes into the monthly history.
    struct Month {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
        std::optional<std::int32_t> yen; // the month's volume charge, when one is known
        QString planName;                // written for the plans after the first
    };

    VolumeClosing(ProfileService& profile, MsgBox msgBox, std::int32_t planId = 1);

    // The date of the latest closing on or before today: the present month's start.
    static DateTime monthStart(Rule rule, DateTime today);

    // One closing check since lastCheck. When a closing is due, month gives
    // the closing month's figures, which are saved (record: the monthly
    // history is kept) before the month starts again; month is asked also
    // without the history. The new month's start
    // when this check closed one; the caller then resets the month. lastCheck
    // moves to today unless a due closing could not be saved.
    std::optional<DateTime> check(Rule rule, DateTime& lastCheck, DateTime today, bool record,
                                  const QString& mnLogPath, const std::function<Month()>& month);

    // The monthly history's file in the application folder.
    static QString historyPath(const QString& appDir);
    // The monthly history's key of a plan: name for the first, name<id> for the others.
    static QString key(const QString& name, std::int32_t planId);

private:
    bool write(const QString& path, const QString& section, const Month& month);

    ProfileService& m_profile;
    MsgBox m_msgBox;
    std::int32_t m_planId;
    bool m_failed = false; // told in this run; tried again at the next start
};
