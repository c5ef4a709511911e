#pragma once

#include "accounting/c_CostVOL.h"
#include "common/DateTime.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One data contract that connections draw from. Volumes are bytes in decimal
// units as carriers bill (1 GB = 1000 * 1000 * 1000 bytes). A plan is either
// monthly (an allowance that restarts at each volume closing) or prepaid (a
// volume for a span of days, no closing). The figures a plan makes of a
// month's bytes are PlanFigures'; whether a plan can be saved is PlanCheck's.
struct Plan {
    enum class Shape { Monthly, Prepaid };
    enum class PrepaidEnd { AfterDays, OnDate };

    static constexpr int kMaxPlans = 8;
    static constexpr int kMaxSteps = 6;
    static constexpr int kMaxNameLength = 40;
    static constexpr int kMaxWindowDays = 7;

    // "up to upTo bytes: yen" for the month.
    struct Step {
        std::uint64_t upTo = 0;
        std::int32_t yen = 0;
    };
    // "+bytes at yen", bought for this month.
    struct Purchase {
        std::uint64_t bytes = 0;
        std::int32_t yen = 0;
        bool operator==(const Purchase&) const = default;
    };
    // At most limit bytes in the last days days; withToday: today is one of
    // them, otherwise the days before today are.
    struct Rolling {
        std::uint64_t limit = 0; // 0: no rolling limit
        std::int32_t days = 3;
        bool withToday = true;
        std::array<std::int32_t, 2> alarmPercent{80, 100};
    };

    // Names the plan's settings section, its keys in the monthly history and
    // its days; 1 for the first plan, kept while the plan exists.
    std::int32_t id = 1;
    QString name;
    Shape shape = Shape::Monthly;

    // Monthly: the month's allowance; prepaid: the volume of the whole span.
    // Without price steps, 0 means no allowance (nothing charged past it).
    std::uint64_t allowance = 0;
    bool allowanceInGB = false; // the unit the page shows it in
    std::int32_t fixedYen = 0;  // the month's (or the span's) price, 0 if not told

    // The volume month's closing, as the volume closing's rules.
    bool closeIsLastDay = true;
    std::int32_t closeDay = 1;

    // Prepaid: from start (a date) for days days, or to until (that day included).
    DateTime start;
    PrepaidEnd prepaidEnd = PrepaidEnd::AfterDays;
    std::int32_t days = 30;
    DateTime until;

    // Past the allowance (without price steps).
    std::int32_t over = c_CostVOL::SpeedCut;
    std::int32_t blockMB = 100;
    std::int32_t blockYen = 0;
    std::int32_t capYen = 0;

    // Price steps in place of the fixed price and the allowance: the month's
    // charge is the price of the row reached; past the last row the speed is cut.
    std::array<Step, kMaxSteps> steps{};
    std::int32_t stepCount = 0;

    // Last month's unused allowance, carried into this month when carryOver is on.
    bool carryOver = false;
    std::uint64_t carried = 0;

    std::vector<Purchase> bought;

    Rolling rolling;

    // The alarm of the allowance: thresholds in percent (0: off), the action
    // of today's volume alarm, and its night rule.
    std::array<std::int32_t, 2> alarmPercent{80, 100};
    std::int32_t action = c_CostVOL::NoticeOnly;
    bool quietAtNight = false;
};
