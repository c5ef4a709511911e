#pragma once

#include "accounting/Plan.h"
#include "common/DateTime.h"

#include <cstdint>
#include <optional>

// What a plan makes of its period's bytes at a moment: the allowance in
// effect, what is left, the charge, the price step reached, and where the
// period ends. Evaluated once a tick per plan, so it allocates nothing.
//
// The allowance in effect is the plan's allowance (with price steps, the last
// row's volume), plus the carry-over, plus the data bought. The carry-over is
// used first, then the plan's allowance, then the data bought; price steps
// count only what is used past the carry-over.
struct PlanFigures {
    std::uint64_t allowance = 0; // in effect; 0: none
    std::uint64_t carried = 0;   // the carry-over in it
    std::uint64_t carriedLeft = 0;
    std::uint64_t bought = 0; // the data bought in it
    std::uint64_t used = 0;
    std::uint64_t left = 0;
    std::optional<std::int64_t> sharePercent; // of the allowance, rounded down
    std::int32_t daysLeft = 0;                // today counted; 0 outside a prepaid span
    std::optional<std::uint64_t> leftPerDay;  // with an allowance, inside the span
    std::int32_t chargeYen = 0;               // price or step, blocks past it, data bought
    std::int32_t step = -1;                   // row reached; -1 without price steps
    std::int32_t stepYen = 0;
    std::optional<std::int32_t> nextStepYen;
    std::uint64_t stepEnds = 0; // used bytes past which the next row applies
    bool speedCut = false;      // past the allowance of a plan that cuts the speed
    DateTime periodEnd;         // the next closing, or the prepaid end (midnight)
    bool outside = false;       // the moment lies outside the prepaid span

    static PlanFigures evaluate(const Plan& plan, std::uint64_t used, DateTime now);
    // The allowance in effect alone (0: none), as evaluate gives it.
    static std::uint64_t allowanceInEffect(const Plan& plan);

    // The carry-over into the next month from the month closed with used
    // bytes: the plan's allowance unused, which is at most one allowance.
    static std::uint64_t carryOverAtClosing(const Plan& plan, std::uint64_t used);

    // A prepaid plan's span: from the start date's midnight to the end's.
    static DateTime prepaidEnd(const Plan& plan);
    static bool isOutside(const Plan& plan, DateTime moment);

    // used in whole percent of limit (above 0), rounded down, without overflowing.
    static std::int64_t share(std::uint64_t used, std::uint64_t limit);
};
