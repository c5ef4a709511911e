/*
 * Runs PlanCheck::check on a table of plans, each a good monthly or prepaid plan or a one-field
 * change of one. Each row expects no refusal or a given part and message. The table covers blank
 * names, control characters, the 40-character limit counted in characters, thresholds from 0 to
 * 100, steps that must rise, and a rolling window of 1 to 7 days. That window is checked only with
 * a limit set and must fit a prepaid span. Prepaid rows also need days above zero and an end not
 * before the start. canAdd's plan limit is tested apart.
 */
#include "accounting/PlanCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr std::uint64_t kGB = 1000 * 1000 * 1000;

// A monthly plan with steps and a rolling limit that passes every check.
Plan goodPlan()
{
    Plan p;
    p.name = QStringLiteral("ポケットWi-Fi");
    p.allowance = 7 * kGB;
    // The rows rise in both bytes and yen, as check requires.
    p.steps[0] = {1 * kGB, 1000};
    p.steps[1] = {3 * kGB, 2000};
    p.stepCount = 2;
    p.rolling.limit = 10 * kGB;
    p.rolling.days = 3;
    return p;
}

Plan prepaidPlan()
{
    Plan p = goodPlan();
    p.shape = Plan::Shape::Prepaid;
    // Starting 2026/12/10 for 30 days, the span easily holds the good plan's 3-day window.
    p.start = DateTime::fromCivil(2026, 12, 10);
    p.days = 30;
    return p;
}

// One row of the table: `name` also names the test, `plan` builds the plan when the test runs, and
// an empty `refusal` means the plan is accepted.
struct BadCase {
    const char* name;
    std::function<Plan()> plan;
    std::optional<PlanCheck::Refusal> refusal;
};

using PlanCheck::Part;

class PlanCheckCases : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlanCheckCases, RefuseWithTheReason)
{
    EXPECT_EQ(PlanCheck::check(GetParam().plan()), GetParam().refusal);
}

// Returns a maker that builds a fresh base plan, goodPlan unless told otherwise, and applies
// `change`, so no row shares a plan with another.
template <typename Change> std::function<Plan()> changed(Change change, Plan (*base)() = goodPlan)
{
    return [change, base] {
        Plan p = base();
        change(p);
        return p;
    };
}

// A name of spaces only is refused as empty. A zero first row, a cheaper second row and a
// stepCount of 7 all give kStepsNotRising, the same as falling or equal sizes. The last lambda
// names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    PlanCheck, PlanCheckCases,
    ::testing::Values(
        BadCase{"Good", goodPlan, std::nullopt}, BadCase{"GoodPrepaid", prepaidPlan, std::nullopt},
        BadCase{"EmptyName", changed([](Plan& p) { p.name = QStringLiteral("  "); }),
                PlanCheck::Refusal{Part::Name, PlanCheck::kEmptyName}},
        BadCase{"TabInName", changed([](Plan& p) { p.name = QStringLiteral("ポケット\tWi-Fi"); }),
                PlanCheck::Refusal{Part::Name, PlanCheck::kControlInName}},
        BadCase{"NewlineInName", changed([](Plan& p) { p.name = QStringLiteral("スマホ\n"); }),
                PlanCheck::Refusal{Part::Name, PlanCheck::kControlInName}},
        BadCase{"DeleteInName", changed([](Plan& p) { p.name = QStringLiteral("スマホ\x7f"); }),
                PlanCheck::Refusal{Part::Name, PlanCheck::kControlInName}},
        BadCase{"FortyCharacters", changed([](Plan& p) { p.name = QString(40, u'あ'); }),
                std::nullopt},
        BadCase{"FortyOneCharacters", changed([](Plan& p) { p.name = QString(41, u'あ'); }),
                PlanCheck::Refusal{Part::Name, PlanCheck::kLongName}},
        // 40 characters outside the basic plane are 80 UTF-16 halves: still 40
        BadCase{"FortyWideCharacters",
                changed([](Plan& p) { p.name = QStringLiteral("📱").repeated(40); }), std::nullopt},
        BadCase{"ThresholdPast100", changed([](Plan& p) { p.alarmPercent[1] = 101; }),
                PlanCheck::Refusal{Part::Alarm, PlanCheck::kBadPercent}},
        BadCase{"ThresholdNegative", changed([](Plan& p) { p.alarmPercent[0] = -1; }),
                PlanCheck::Refusal{Part::Alarm, PlanCheck::kBadPercent}},
        BadCase{"Threshold100", changed([](Plan& p) {
                    // 100 itself is in range, and a second threshold of 0 is accepted.
                    p.alarmPercent = {100, 0};
                }),
                std::nullopt},
        BadCase{"RollingThresholdPast100",
                changed([](Plan& p) { p.rolling.alarmPercent[0] = 120; }),
                PlanCheck::Refusal{Part::Rolling, PlanCheck::kBadPercent}},
        BadCase{"StepsFalling", changed([](Plan& p) { p.steps[1].upTo = 1 * kGB / 2; }),
                PlanCheck::Refusal{Part::Steps, PlanCheck::kStepsNotRising}},
        BadCase{"StepsEqual", changed([](Plan& p) { p.steps[1].upTo = 1 * kGB; }),
                PlanCheck::Refusal{Part::Steps, PlanCheck::kStepsNotRising}},
        BadCase{"StepZero", changed([](Plan& p) { p.steps[0].upTo = 0; }),
                PlanCheck::Refusal{Part::Steps, PlanCheck::kStepsNotRising}},
        BadCase{"StepCheaper", changed([](Plan& p) { p.steps[1].yen = 900; }),
                PlanCheck::Refusal{Part::Steps, PlanCheck::kStepsNotRising}},
        BadCase{"SevenSteps", changed([](Plan& p) { p.stepCount = 7; }),
                PlanCheck::Refusal{Part::Steps, PlanCheck::kStepsNotRising}},
        BadCase{"WindowOfNoDays", changed([](Plan& p) { p.rolling.days = 0; }),
                PlanCheck::Refusal{Part::Rolling, PlanCheck::kBadWindow}},
        BadCase{"WindowOfEightDays", changed([](Plan& p) { p.rolling.days = 8; }),
                PlanCheck::Refusal{Part::Rolling, PlanCheck::kBadWindow}},
        // no rolling limit: its days are not looked at
        BadCase{"NoWindow", changed([](Plan& p) {
                    // With no limit, a 30-day window passes unchecked.
                    p.rolling.limit = 0;
                    p.rolling.days = 30;
                }),
                std::nullopt},
        // a 5-day prepaid span cannot hold a 7-day window
        BadCase{"WindowLongerThanThePrepaidSpan",
                changed(
                    [](Plan& p) {
                        // The 5-day span is shorter than the 7-day window, so the window is
                        // refused, not the span.
                        p.days = 5;
                        p.rolling.days = 7;
                    },
                    prepaidPlan),
                PlanCheck::Refusal{Part::Rolling, PlanCheck::kBadWindow}},
        BadCase{"PrepaidOfNoDays", changed([](Plan& p) { p.days = 0; }, prepaidPlan),
                PlanCheck::Refusal{Part::Prepaid, PlanCheck::kBadPrepaidDays}},
        BadCase{"PrepaidEndBeforeItsStart",
                changed(
                    [](Plan& p) {
                        p.prepaidEnd = Plan::PrepaidEnd::OnDate;
                        // One day before the 12/10 start.
                        p.until = DateTime::fromCivil(2026, 12, 9);
                    },
                    prepaidPlan),
                PlanCheck::Refusal{Part::Prepaid, PlanCheck::kEndBeforeStart}},
        // one day: from the start to the end of the same date; 1-day window
        BadCase{"PrepaidOfOneDay",
                changed(
                    [](Plan& p) {
                        p.prepaidEnd = Plan::PrepaidEnd::OnDate;
                        // An end on the start date is a span of one day, which holds a 1-day
                        // window.
                        p.until = DateTime::fromCivil(2026, 12, 10);
                        p.rolling.days = 1;
                    },
                    prepaidPlan),
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// canAdd takes the number of plans already there: 7 allows an eighth, and 8 is refused under
// Part::Plans.
TEST(PlanCheck, AnEighthPlanCanBeAddedANinthCannot)
{
    EXPECT_EQ(PlanCheck::canAdd(7), std::nullopt);
    EXPECT_EQ(PlanCheck::canAdd(8), (PlanCheck::Refusal{Part::Plans, PlanCheck::kTooManyPlans}));
}

} // namespace
