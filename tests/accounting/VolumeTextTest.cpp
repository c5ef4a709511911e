/*
 * Checks the text VolumeText shows for data volumes. The first test pins how byte counts are
 * written in decimal units. The others run a c_Volume through StartCount, QueryCount and EndCount
 * over a fake clock and fake profile storage, then compare each string of the figures, tooltip,
 * caption and details. The states covered are no connection, a live connection with and without a
 * plan, a connection past its allowance, an ended connection, an unreadable start and a named plan
 * that brings its own usage.
 */
#include "accounting/VolumeText.h"

#include "accounting/c_Volume.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"

#include <gtest/gtest.h>

// Units step by 1000, not 1024. MB always shows one decimal, and larger units keep three
// significant figures: 1'234'567'890 is 1.23 GB and 123'456'789'012 is 123 GB. A value that would
// round up to 1000 of one unit moves to the next unit.
TEST(VolumeText, DecimalUnitsWithThreeFigures)
{
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0.0 MB"},
        {49'999, "0.0 MB"},
        {50'000, "0.1 MB"},
        {12'345'678, "12.3 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1.00 GB"}, // would round to 1000.0 MB
        {1'234'567'890, "1.23 GB"},
        {1'235'000'000, "1.24 GB"}, // halves round up
        {9'995'000'000, "10.0 GB"},
        {45'678'000'000, "45.7 GB"},
        {123'456'789'012, "123 GB"},
        {999'499'999'999, "999 GB"},
        {999'500'000'000, "1.00 TB"},
        {10'000'000'000'000, "10.0 TB"},    // a 10 TB month
        {9'007'199'254'740'993, "9.01 PB"}, // past 2^53
        {UINT64_MAX, "18.4 EB"},
    };
    // Each failure is streamed with its byte count, which tells the rows apart.
    for (const auto& c : cases)
        EXPECT_EQ(VolumeText::bytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

namespace {

// Builds a c_Volume over a settings store backed by the fake profile and a fixed fake clock. The
// callback passed in returns 0 for every call.
struct Env {
    FakeClock clock{DateTime::fromCivil(2026, 1, 5, 12)};
    FakeProfile profile;
    AppOptionsRecord options;
    SettingsStore store{profile, QStringLiteral("/opt/tessa/"), QStringLiteral("taro"),
                        options.UserDEF};
    c_Volume volume{store, options, clock, profile, [](const QString&, int) { return 0; }};
};

} // namespace

TEST(VolumeText, TheViewShowsThisConnectionThenThePreviousAndADashWhenUnknown)
{
    Env env;
    // Stores a month total of 1'000'000'000 bytes that GetVolumeSetting loads, so the month reads
    // 1.00 GB before any connection has counted.
    env.profile.write(QStringLiteral("/opt/tessa/tsDef.ini"), QStringLiteral("CVOL"),
                      QStringLiteral("RecvMonth"), QStringLiteral("1000000000"));
    env.volume.GetVolumeSetting();
    VolumeText::Figures f = VolumeText::figures(env.volume, {});
    EXPECT_EQ(f.received, QStringLiteral("—")); // no connection yet
    EXPECT_EQ(f.month, "1.00 GB");
    EXPECT_TRUE(f.left.isEmpty());

    // 100 bytes in each direction is the base, so the query below counts 500'000'000 received and
    // 20'000'000 sent. That adds 0.52 GB to the month, making 1.52 GB.
    env.volume.StartCount(LinkCounters{100, 100, 1});
    env.volume.QueryCount(LinkCounters{500'000'100, 20'000'100, 1});
    // 5 GB, 3.48 GB of it left over 20 days.
    const VolumeText::Plan plan{5'000'000'000, 174'000'000, 0};
    f = VolumeText::figures(env.volume, plan);
    EXPECT_EQ(f.received, "500.0 MB");
    EXPECT_EQ(f.sent, "20.0 MB");
    EXPECT_EQ(f.month, "1.52 GB");
    EXPECT_EQ(f.left, "3.48 GB");
    EXPECT_EQ(f.perDay, "174.0 MB");
    EXPECT_EQ(f.caption, QStringLiteral("残3.48 GB"));
    EXPECT_EQ(f.details, QStringLiteral("残り：3.48 GB\n1日あたり：174.0 MB"));
    EXPECT_EQ(VolumeText::tip(env.volume, plan),
              QStringLiteral(" ↓500.0 MB ↑20.0 MB 月1.52 GB (30%) 1日174.0 MB"));
    // An empty plan drops the percentage, the per-day figure and the caption, and leaves only the
    // byte figures.
    EXPECT_EQ(VolumeText::tip(env.volume, {}), QStringLiteral(" ↓500.0 MB ↑20.0 MB 月1.52 GB"));
    EXPECT_TRUE(VolumeText::figures(env.volume, {}).caption.isEmpty());
    // Past the allowance: nothing left, and what it costs once charged.
    f = VolumeText::figures(env.volume, {1'000'000'000, 0, 0});
    EXPECT_EQ(f.left, "0.0 MB");
    EXPECT_EQ(f.caption, QStringLiteral("残0.0 MB"));
    // A nonzero third field replaces the remaining-bytes caption with the charge in yen, and adds
    // a charge line to details.
    f = VolumeText::figures(env.volume, {1'000'000'000, 0, 1200});
    EXPECT_EQ(f.caption, QStringLiteral("超過1200円"));
    EXPECT_EQ(f.details, QStringLiteral("残り：0.0 MB\n1日あたり：0.0 MB\n超過料金：1200円"));
    EXPECT_EQ(VolumeText::tip(env.volume, {1'000'000'000, 0, 1200}),
              QStringLiteral(" ↓500.0 MB ↑20.0 MB 月1.52 GB (152%) 超過1200円"));

    // After EndCount the figures keep the last connection's totals, but the tip has nothing to
    // show.
    env.volume.EndCount();
    f = VolumeText::figures(env.volume, {});
    EXPECT_EQ(f.received, "500.0 MB"); // the previous connection
    EXPECT_TRUE(VolumeText::tip(env.volume, {}).isEmpty());

    // A connection whose counters can't be read shows dashes, not the ended connection's bytes.
    env.volume.StartCount(std::nullopt);
    f = VolumeText::figures(env.volume, {});
    EXPECT_EQ(f.received, QStringLiteral("—"));
    EXPECT_EQ(f.sent, QStringLiteral("—"));
    EXPECT_TRUE(VolumeText::tip(env.volume, {}).isEmpty()); // the time alone
}

// The plan of the entry in use, named, with its own bytes in place of the
// volume month's: "スマホ" has used 3.5 GB of 10 GB with 1.2 GB carried over
// (11.2 GB in effect, 31 %), 7.7 GB over 20 days is 385 MB a day.
TEST(VolumeText, ANamedPlanShowsItsOwnBytesAndWords)
{
    Env env;
    env.volume.StartCount(LinkCounters{0, 0, 1});
    env.volume.QueryCount(LinkCounters{300'000'000, 50'000'000, 1});
    VolumeText::Plan plan{11'200'000'000, 385'000'000, 0};
    plan.name = QStringLiteral("スマホ");
    // plan.used replaces the c_Volume month both in month and in the tip, while received and sent
    // still come from the connection.
    plan.used = 3'500'000'000;
    // carried and rolling are passed through as given and end the tip and the details, in that
    // order.
    plan.carried = QStringLiteral("繰越 1.20 GB");
    plan.rolling = QStringLiteral("あと 2.10 GB · 明日 0:00 に 3.40 GB 空く");
    EXPECT_EQ(VolumeText::tip(env.volume, plan),
              QStringLiteral(" ↓300.0 MB ↑50.0 MB スマホ 3.50 GB (31%) 1日385.0 MB 繰越 1.20 GB "
                             "あと 2.10 GB · 明日 0:00 に 3.40 GB 空く"));
    const VolumeText::Figures f = VolumeText::figures(env.volume, plan);
    EXPECT_EQ(f.month, "3.50 GB");
    EXPECT_EQ(f.left, "7.70 GB");
    EXPECT_EQ(f.caption, QStringLiteral("残7.70 GB"));
    EXPECT_EQ(f.details, QStringLiteral("プラン：スマホ\n残り：7.70 GB\n1日あたり：385.0 MB\n"
                                        "繰越 1.20 GB\nあと 2.10 GB · 明日 0:00 に 3.40 GB 空く"));

    // An entry of no plan: its connection's bytes, and no month of any plan.
    VolumeText::Plan none;
    none.name = QStringLiteral("プランなし");
    EXPECT_EQ(VolumeText::tip(env.volume, none), QStringLiteral(" ↓300.0 MB ↑50.0 MB プランなし"));
    EXPECT_EQ(VolumeText::figures(env.volume, none).month, QStringLiteral("—"));
    EXPECT_EQ(VolumeText::figures(env.volume, none).details, QStringLiteral("プラン：プランなし"));
}
