#include "accounting/RollingWindow.h"
#include "accounting/PlanText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint64_t kMB = 1000 * 1000;
constexpr std::uint64_t kGB = 1000 * kMB;

std::int64_t day(int m, int d)
{
    return DateTime::fromCivil(2026, m, d).dayNumber();
}

DateTime at(int m, int d, int h = 0)
{
    return DateTime::fromCivil(2026, m, d, h);
}

Plan::Rolling limit(std::uint64_t bytes, int days, bool withToday)
{
    Plan::Rolling r;
    r.limit = bytes;
    r.days = days;
    r.withToday = withToday;
    return r;
}

// 12/11 4 GB, 12/12 3.4 GB, 12/13 2.5 GB, 12/14 (today) 2 GB. Made when the
// cases are, not at start-up, when the date arithmetic may not be ready yet.
std::vector<DayBytes> fourDays()
{
    return {{day(12, 11), 4 * kGB},
            {day(12, 12), 3400 * kMB},
            {day(12, 13), 2500 * kMB},
            {day(12, 14), 2 * kGB}};
}

struct Example {
    const char* name;
    Plan::Rolling rolling;
    std::vector<DayBytes> days;
    DateTime now;
    std::uint64_t used, left;
    bool limited;
    std::optional<DateTime> eases;
    std::uint64_t frees;
    const char* text;
};

class RollingWorkedExamples : public ::testing::TestWithParam<Example> {};

TEST_P(RollingWorkedExamples, GiveTheFiguresComputedByHand)
{
    const Example& ex = GetParam();
    const RollingWindow w = RollingWindow::evaluate(ex.rolling, ex.days, ex.now);
    EXPECT_EQ(w.limit, ex.rolling.limit);
    EXPECT_EQ(w.used, ex.used);
    EXPECT_EQ(w.left, ex.left);
    EXPECT_EQ(w.limited, ex.limited);
    EXPECT_EQ(w.eases, ex.eases);
    EXPECT_EQ(w.frees, ex.frees);
    EXPECT_EQ(PlanText::rolling(w, ex.now), QString::fromUtf8(ex.text));
}

INSTANTIATE_TEST_SUITE_P(
    RollingWindow, RollingWorkedExamples,
    ::testing::Values(
        // 10 GB in 3 days with today, 12/14 15:00: 12/12..14 = 3.4 + 2.5 + 2 =
        // 7.9 GB, 2.1 left; 12/12 leaves at 12/15 0:00 and frees 3.4 GB
        Example{"WithToday", limit(10 * kGB, 3, true), fourDays(), at(12, 14, 15), 7900 * kMB,
                2100 * kMB, false, at(12, 15), 3400 * kMB,
                "あと 2.10 GB · 明日 0:00 に 3.40 GB 空く"},
        // without today the days judged now are 12/11..13 = 4 + 3.4 + 2.5 = 9.9
        // GB: not past 10; what today can use is still 2.1 GB
        Example{"WithoutToday", limit(10 * kGB, 3, false), fourDays(), at(12, 14, 15), 7900 * kMB,
                2100 * kMB, false, at(12, 15), 3400 * kMB,
                "あと 2.10 GB · 明日 0:00 に 3.40 GB 空く"},
        // 12/11..13 = 5 + 3.4 + 2.5 = 10.9 GB judged: the speed is cut today
        Example{"WithoutTodayLimited",
                limit(10 * kGB, 3, false),
                {{day(12, 11), 5 * kGB}, {day(12, 12), 3400 * kMB}, {day(12, 13), 2500 * kMB}},
                at(12, 14, 8),
                5900 * kMB,
                4100 * kMB,
                true,
                at(12, 15),
                3400 * kMB,
                "あと 4.10 GB · 明日 0:00 に 3.40 GB 空く"},
        // 12/12 without bytes: 2.5 + 2 = 4.5 used, 5.5 left; 12/13 leaves at 12/16
        Example{"OldestDayEmpty",
                limit(10 * kGB, 3, true),
                {{day(12, 11), 4 * kGB}, {day(12, 13), 2500 * kMB}, {day(12, 14), 2 * kGB}},
                at(12, 14, 15),
                4500 * kMB,
                5500 * kMB,
                false,
                at(12, 16),
                2500 * kMB,
                "あと 5.50 GB · 明後日 0:00 に 2.50 GB 空く"},
        // 7 days with today on 12/14 are 12/8..14; 12/10's 1 GB leaves at
        // 12/10 + 7 = 12/17, not tomorrow nor the day after
        Example{"SevenDays",
                limit(10 * kGB, 7, true),
                {{day(12, 10), 1 * kGB}},
                at(12, 14),
                1 * kGB,
                9 * kGB,
                false,
                at(12, 17),
                1 * kGB,
                "あと 9.00 GB · 12/17 0:00 に 1.00 GB 空く"},
        // 4 + 3.4 + 2.5 + 2 = 11.9 GB past 10 in 4 days with today: cut, nothing left
        Example{"PastTheLimit", limit(10 * kGB, 4, true), fourDays(), at(12, 14, 23), 11900 * kMB,
                0, true, at(12, 15), 4 * kGB, "あと 0.0 MB · 明日 0:00 に 4.00 GB 空く"},
        // 1 day with today: only today's 2 GB, gone at midnight
        Example{"OneDay", limit(3 * kGB, 1, true), fourDays(), at(12, 14, 15), 2 * kGB, 1 * kGB,
                false, at(12, 15), 2 * kGB, "あと 1.00 GB · 明日 0:00 に 2.00 GB 空く"},
        // crossing midnight: at 12/15 0:00 12/12 has left; 12/13, 14 = 4.5 GB
        Example{"NextDay", limit(10 * kGB, 3, true), fourDays(), at(12, 15), 4500 * kMB, 5500 * kMB,
                false, at(12, 16), 2500 * kMB, "あと 5.50 GB · 明日 0:00 に 2.50 GB 空く"},
        // nothing in the window: all of it left, nothing to ease
        Example{"Empty",
                limit(10 * kGB, 3, true),
                {},
                at(12, 14),
                0,
                10 * kGB,
                false,
                std::nullopt,
                0,
                "あと 10.0 GB"},
        // no limit: no figures, no text
        Example{"NoLimit", limit(0, 3, true), fourDays(), at(12, 14), 0, 0, false, std::nullopt, 0,
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanText, CarriedShowsWhatIsLeftOfTheCarryOver)
{
    PlanFigures f;
    f.carriedLeft = 1200 * kMB;
    EXPECT_EQ(PlanText::carried(f), QStringLiteral("繰越 1.20 GB"));
    f.carriedLeft = 0;
    EXPECT_EQ(PlanText::carried(f), QString());
}

} // namespace
