#include "accounting/PlanFigures.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr std::uint64_t kMB = 1000 * 1000;
constexpr std::uint64_t kGB = 1000 * kMB;

DateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime::fromCivil(y, m, d, h, mi, s);
}

Plan monthly(std::uint64_t allowance)
{
    Plan p;
    p.name = QStringLiteral("スマホ");
    p.allowance = allowance;
    return p;
}

Plan perBlock(std::uint64_t allowance)
{
    Plan p = monthly(allowance);
    p.over = c_CostVOL::PerBlock;
    p.blockMB = 1000;
    p.blockYen = 1000;
    p.capYen = 2500;
    p.closeIsLastDay = false;
    p.closeDay = 15;
    return p;
}

// 1 GB: 1000 yen, 3 GB: 2000 yen, 7 GB: 3500 yen, then a speed cut.
Plan stepped()
{
    Plan p;
    p.name = QStringLiteral("段階制");
    p.steps[0] = {1 * kGB, 1000};
    p.steps[1] = {3 * kGB, 2000};
    p.steps[2] = {7 * kGB, 3500};
    p.stepCount = 3;
    return p;
}

Plan withBought(Plan p, std::initializer_list<Plan::Purchase> bought)
{
    p.bought = bought;
    return p;
}

Plan carrying(Plan p, std::uint64_t carried)
{
    p.carryOver = true;
    p.carried = carried;
    return p;
}

// 3 GB from 2026/12/10 for 30 days (to 2027/01/08 included), 3000 yen.
Plan prepaid()
{
    Plan p;
    p.name = QStringLiteral("プリペイド");
    p.shape = Plan::Shape::Prepaid;
    p.allowance = 3 * kGB;
    p.fixedYen = 3000;
    p.start = at(2026, 12, 10);
    p.days = 30;
    return p;
}

Plan prepaidUntil(DateTime until)
{
    Plan p = prepaid();
    p.prepaidEnd = Plan::PrepaidEnd::OnDate;
    p.until = until;
    return p;
}

struct Expected {
    std::uint64_t allowance, left;
    std::optional<std::uint64_t> leftPerDay;
    std::int32_t daysLeft;
    std::int32_t chargeYen;
    std::int32_t step;
    std::optional<std::int32_t> nextStepYen;
    bool speedCut;
    DateTime periodEnd;
    bool outside;
    std::optional<std::int64_t> sharePercent;
    std::uint64_t carriedLeft = 0;
    std::uint64_t stepEnds = 0;
};

struct Example {
    const char* name;
    Plan plan;
    std::uint64_t used;
    DateTime now;
    Expected e;
};

class PlanWorkedExamples : public ::testing::TestWithParam<Example> {};

TEST_P(PlanWorkedExamples, GiveTheFiguresComputedByHand)
{
    const Example& ex = GetParam();
    const PlanFigures f = PlanFigures::evaluate(ex.plan, ex.used, ex.now);
    EXPECT_EQ(f.used, ex.used);
    EXPECT_EQ(f.allowance, ex.e.allowance);
    EXPECT_EQ(f.left, ex.e.left);
    EXPECT_EQ(f.leftPerDay, ex.e.leftPerDay);
    EXPECT_EQ(f.daysLeft, ex.e.daysLeft);
    EXPECT_EQ(f.chargeYen, ex.e.chargeYen);
    EXPECT_EQ(f.step, ex.e.step);
    EXPECT_EQ(f.nextStepYen, ex.e.nextStepYen);
    EXPECT_EQ(f.speedCut, ex.e.speedCut);
    EXPECT_EQ(f.periodEnd, ex.e.periodEnd);
    EXPECT_EQ(f.outside, ex.e.outside);
    EXPECT_EQ(f.sharePercent, ex.e.sharePercent);
    EXPECT_EQ(f.carriedLeft, ex.e.carriedLeft);
    EXPECT_EQ(f.stepEnds, ex.e.stepEnds);
}

const auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    PlanFigures, PlanWorkedExamples,
    ::testing::Values(
        // 7 - 3.5 = 3.5 GB left; 12/14..12/31 is 18 days; 3.5e9 / 18 = 194,444,444
        Example{"MonthlyMidMonth", monthly(7 * kGB), 3500 * kMB, at(2026, 12, 14, 12),
                {7 * kGB, 3500 * kMB, 194444444, 18, 0, -1, none, false, at(2027, 1, 1), false,
                 50}},
        // 7.2 of 7 GB: 102.8 % -> 102; nothing left, speed cut; 12/30, 12/31: 2 days
        Example{"MonthlyPastTheAllowance", monthly(7 * kGB), 7200 * kMB, at(2026, 12, 30, 9),
                {7 * kGB, 0, 0, 2, 0, -1, none, true, at(2027, 1, 1), false, 102}},
        // 20 GB at 2980 yen on the 1st: 31 days; 20e9 / 31 = 645,161,290
        Example{"MonthlyFixedPrice",
                [] {
                    Plan p = monthly(20 * kGB);
                    p.fixedYen = 2980;
                    return p;
                }(),
                0, at(2026, 12, 1),
                {20 * kGB, 20 * kGB, 645161290, 31, 2980, -1, none, false, at(2027, 1, 1), false,
                 0}},
        // closing on the 15th: 12/20 -> 2027/01/16 is 27 days; 4.5 - 3 = 1.5 GB
        // over: 2 started blocks of 1000 MB at 1000 yen = 2000 yen; 150 %
        Example{"BlockCharge", perBlock(3 * kGB), 4500 * kMB, at(2026, 12, 20, 18),
                {3 * kGB, 0, 0, 27, 2000, -1, none, false, at(2027, 1, 16), false, 150}},
        // 6.1 - 3 = 3.1 GB over: 4 blocks = 4000 yen, capped at 2500; 12/16 -> 1/16: 31 days
        Example{"BlockChargeCapped", perBlock(3 * kGB), 6100 * kMB, at(2026, 12, 16),
                {3 * kGB, 0, 0, 31, 2500, -1, none, false, at(2027, 1, 16), false, 203}},
        // exactly the allowance: no block started; the closing day 12/15 is the
        // month's last, 1 day to 12/16
        Example{"BlockChargeAtTheAllowance", perBlock(3 * kGB), 3 * kGB, at(2026, 12, 15, 23),
                {3 * kGB, 0, 0, 1, 0, -1, none, false, at(2026, 12, 16), false, 100}},
        // steps 1/3/7 GB: 0.5 GB is the first row, 1000 yen, the next 2000;
        // 7 - 0.5 = 6.5 GB left / 18 days = 361,111,111
        Example{"StepFirstRow", stepped(), 500 * kMB, at(2026, 12, 14),
                {7 * kGB, 6500 * kMB, 361111111, 18, 1000, 0, 2000, false, at(2027, 1, 1), false,
                 7, 0, 1 * kGB}},
        // "up to 1 GB" holds 1 GB itself
        Example{"StepExactlyTheFirstRow", stepped(), 1 * kGB, at(2026, 12, 14),
                {7 * kGB, 6 * kGB, 333333333, 18, 1000, 0, 2000, false, at(2027, 1, 1), false, 14,
                 0, 1 * kGB}},
        // one byte past 1 GB reaches the second row: 2000 yen, next 3500
        Example{"StepOneBytePast", stepped(), 1 * kGB + 1, at(2026, 12, 14),
                {7 * kGB, 6 * kGB - 1, 333333333, 18, 2000, 1, 3500, false, at(2027, 1, 1), false,
                 14, 0, 3 * kGB}},
        // 7.5 GB: past the last row, its price and a speed cut; 107 %
        Example{"StepPastTheLastRow", stepped(), 7500 * kMB, at(2026, 12, 14),
                {7 * kGB, 0, 0, 18, 3500, 2, none, true, at(2027, 1, 1), false, 107, 0, 7 * kGB}},
        // +1 GB bought at 1000 yen: 8 GB, 0.5 GB left, 3500 + 1000 = 4500 yen, no cut
        Example{"StepWithDataBought", withBought(stepped(), {{1 * kGB, 1000}}), 7500 * kMB,
                at(2026, 12, 14),
                {8 * kGB, 500 * kMB, 27777777, 18, 4500, 2, none, false, at(2027, 1, 1), false, 93,
                 0, 7 * kGB}},
        // carried 0.5 GB used first: 1.4 - 0.5 = 0.9 GB is the first row, which
        // ends at 1 + 0.5 = 1.5 GB used; 7.5 - 1.4 = 6.1 GB left / 18 = 338,888,888
        Example{"StepWithCarryOver", carrying(stepped(), 500 * kMB), 1400 * kMB, at(2026, 12, 14),
                {7500 * kMB, 6100 * kMB, 338888888, 18, 1000, 0, 2000, false, at(2027, 1, 1),
                 false, 18, 0, 1500 * kMB}},
        // 20 + 1.2 carried = 21.2 GB; 0.8 used, all from the carry-over: 0.4 GB
        // of it left; 20.4 GB left / 18 days = 1,133,333,333
        Example{"CarryOverUsedFirst", carrying(monthly(20 * kGB), 1200 * kMB), 800 * kMB,
                at(2026, 12, 14),
                {21200 * kMB, 20400 * kMB, 1133333333, 18, 0, -1, none, false, at(2027, 1, 1),
                 false, 3, 400 * kMB}},
        // carried bytes of a plan that does not carry over count for nothing
        Example{"CarryOverOff",
                [] {
                    Plan p = carrying(monthly(20 * kGB), 1200 * kMB);
                    p.carryOver = false;
                    return p;
                }(),
                800 * kMB, at(2026, 12, 14),
                {20 * kGB, 19200 * kMB, 1066666666, 18, 0, -1, none, false, at(2027, 1, 1), false,
                 4}},
        // 7 + 1 + 0.5 = 8.5 GB; 8 used, 0.5 left over 12/30..31 = 250,000,000
        // a day; 1100 + 550 = 1650 yen; 94 %
        Example{"DataBought", withBought(monthly(7 * kGB), {{1 * kGB, 1100}, {500 * kMB, 550}}),
                8 * kGB, at(2026, 12, 30, 23, 59),
                {8500 * kMB, 500 * kMB, 250000000, 2, 1650, -1, none, false, at(2027, 1, 1), false,
                 94}},
        // 3 + 1 bought = 4 GB; 4.5 used: 0.5 GB over = 1 block, 1000 + 1000 bought
        Example{"DataBoughtWithBlockCharge", withBought(perBlock(3 * kGB), {{1 * kGB, 1000}}),
                4500 * kMB, at(2026, 12, 20),
                {4 * kGB, 0, 0, 27, 2000, -1, none, false, at(2027, 1, 16), false, 112}},
        // 12/14 -> 2027/01/09: 18 + 8 = 26 days; 2 GB left / 26 = 76,923,076
        Example{"PrepaidInside", prepaid(), 1 * kGB, at(2026, 12, 14, 10),
                {3 * kGB, 2 * kGB, 76923076, 26, 3000, -1, none, false, at(2027, 1, 9), false,
                 33}},
        // the last second of the 30th day: one day left, all of the 0.5 GB
        Example{"PrepaidLastSecond", prepaid(), 2500 * kMB, at(2027, 1, 8, 23, 59, 59),
                {3 * kGB, 500 * kMB, 500 * kMB, 1, 3000, -1, none, false, at(2027, 1, 9), false,
                 83}},
        // 2027/01/09 0:00 is past the end: outside, no days, nothing per day
        Example{"PrepaidAfterTheEnd", prepaid(), 2500 * kMB, at(2027, 1, 9),
                {3 * kGB, 500 * kMB, none, 0, 3000, -1, none, false, at(2027, 1, 9), true, 83}},
        // the day before the start
        Example{"PrepaidBeforeTheStart", prepaid(), 0, at(2026, 12, 9, 23, 59),
                {3 * kGB, 3 * kGB, none, 0, 3000, -1, none, false, at(2027, 1, 9), true, 0}},
        // 3.2 GB of 3: speed cut
        Example{"PrepaidUsedUp", prepaid(), 3200 * kMB, at(2026, 12, 20),
                {3 * kGB, 0, 0, 20, 3000, -1, none, true, at(2027, 1, 9), false, 106}},
        // until 12/31 included: ends 2027/01/01 0:00; on the 31st, 1 day, 0.5 GB
        Example{"PrepaidUntilADate", prepaidUntil(at(2026, 12, 31)), 2500 * kMB,
                at(2026, 12, 31, 12),
                {3 * kGB, 500 * kMB, 500 * kMB, 1, 3000, -1, none, false, at(2027, 1, 1), false,
                 83}},
        Example{"PrepaidUntilADatePassed", prepaidUntil(at(2026, 12, 31)), 2500 * kMB,
                at(2027, 1, 1),
                {3 * kGB, 500 * kMB, none, 0, 3000, -1, none, false, at(2027, 1, 1), true, 83}},
        // a plan without an allowance: nothing left, no share, no charge
        Example{"NoAllowance", monthly(0), 5 * kGB, at(2026, 12, 14),
                {0, 0, none, 18, 0, -1, none, false, at(2027, 1, 1), false, none}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClosingCase {
    const char* name;
    Plan plan;
    std::uint64_t used;
    std::uint64_t carry;
};

class PlanCarryOverAtClosing : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(PlanCarryOverAtClosing, IsTheOwnAllowanceUnused)
{
    EXPECT_EQ(PlanFigures::carryOverAtClosing(GetParam().plan, GetParam().used), GetParam().carry);
}

INSTANTIATE_TEST_SUITE_P(
    PlanFigures, PlanCarryOverAtClosing,
    ::testing::Values(
        // 5 used, 1.2 of it carried: 3.8 of the 20 GB used, 16.2 GB carried on
        ClosingCase{"PartlyUsed", carrying(monthly(20 * kGB), 1200 * kMB), 5 * kGB, 16200 * kMB},
        // 0.5 used from the carried 1.2: all 20 GB carried on, the 0.7 GB left
        // of last month's is gone (at most one month's allowance)
        ClosingCase{"AtMostOneAllowance", carrying(monthly(20 * kGB), 1200 * kMB), 500 * kMB,
                    20 * kGB},
        ClosingCase{"UsedUp", carrying(monthly(20 * kGB), 1200 * kMB), 25 * kGB, 0},
        // data bought is used after the allowance and never carried
        ClosingCase{"BoughtNotCarried",
                    withBought(carrying(monthly(20 * kGB), 0), {{2 * kGB, 2000}}), 21 * kGB, 0},
        // steps: the last row's 7 GB is the allowance; 2 used leaves 5
        ClosingCase{"Steps", carrying(stepped(), 0), 2 * kGB, 5 * kGB},
        ClosingCase{"Off", monthly(20 * kGB), 5 * kGB, 0},
        ClosingCase{"Prepaid",
                    [] {
                        Plan p = prepaid();
                        p.carryOver = true;
                        return p;
                    }(),
                    1 * kGB, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
