/*
 * Checks the status report in three forms: the JSON it writes and reads back, the text it shows,
 * and the month as a history row. It also checks one plan's figures carried as a JSON object. Each
 * JSON test compares the exact bytes written, then parses them and expects the same again, so a
 * field that is written but not read, or read but not written, fails here.
 */
#include "history/StatusReport.h"

#include <gtest/gtest.h>

TEST(StatusReport, JsonFieldsAndBack)
{
    StatusReport r;
    r.home = QStringLiteral("/home/taro/.config/tessa/");
    r.entry = QStringLiteral("デモ回線");
    r.connected = true;
    r.seconds = 75;
    r.telephoneYen = 10;
    r.providerYen = 20;
    r.month = 200002;
    r.monthSeconds = 3600;
    r.monthCount = 4;
    r.monthTelephoneYen = 120;
    r.monthProviderYen = 200;
    r.monthProviderWithBaseYen = 2000;
    r.monthVolumeYen = 300;
    r.allowanceBytes = 1000000000ULL;
    r.allowanceLeftPerDayBytes = 33333333ULL;
    // Keys come out in alphabetical order at every level, and fields left unset are written as
    // null. Month 200002 is written as the text "2000-02", and the connected flag as state
    // "connected".
    EXPECT_EQ(r.json(), QByteArray("{\"allowance_bytes\":1000000000,\"allowance_left_bytes\":null,"
                                   "\"allowance_left_per_day_bytes\":33333333,"
                                   "\"connection\":{\"provider_yen\":20,\"received_bytes\":null,"
                                   "\"seconds\":75,\"sent_bytes\":null,\"telephone_yen\":10},"
                                   "\"entry\":\"デモ回線\",\"home\":\"/home/taro/.config/tessa/\","
                                   "\"month\":{\"count\":4,\"month\":\"2000-02\","
                                   "\"provider_with_base_yen\":2000,"
                                   "\"provider_yen\":200,\"received_bytes\":null,\"seconds\":3600,"
                                   "\"sent_bytes\":null,\"telephone_yen\":120,\"volume_yen\":300},"
                                   "\"state\":\"connected\"}"));
    // Reading the JSON and writing it again must give the same bytes, which holds only if fromJson
    // restores every field that json() writes.
    const auto back = StatusReport::fromJson(r.json());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->json(), r.json());
    // 75 seconds show as 0000:01:15 and 3600 as 0001:00:00, and unknown byte counts show as a
    // dash. Byte figures use decimal units: 1000000000 is 1.00 GB and 33333333 is 33.3 MB.
    EXPECT_EQ(back->text(),
              QStringLiteral("エントリ: デモ回線\n状態: 接続中\n"
                             "今回: 0000:01:15  電話 10円  プロバイダ 20円  受信 —  送信 —\n"
                             "2000/02（集計中）: 0001:00:00  4回  電話 120円  "
                             "プロバイダ 200円（基本料込 2000円）  受信 —  送信 —\n"
                             "通信量の残り: —（1.00 GB のうち）  残り1日あたり 33.3 MB  "
                             "超過料金 300円\n"));
    // Text that is not JSON, and JSON whose top level is an array, both give no report.
    EXPECT_FALSE(StatusReport::fromJson("not json"));
    EXPECT_FALSE(StatusReport::fromJson("[1]"));
}

// The month of the report as a row of the history: the same figures, the
// volume charge only where the volume is known.
TEST(StatusReport, TheMonthAsAHistoryRow)
{
    StatusReport r;
    r.month = 202612;
    r.monthSeconds = 3600;
    r.monthCount = 4;
    r.monthTelephoneYen = 120;
    r.monthProviderYen = 750;
    r.monthProviderWithBaseYen = 2550;
    r.monthVolumeYen = 0;
    // With the month's byte counts unknown, the row leaves received, sent and the volume charge
    // empty, even though monthVolumeYen is set to 0.
    EXPECT_EQ(r.monthRecord(), (MonthRecord{202612, true, 3600, 4, 120, 750, std::nullopt,
                                            std::nullopt, 2550, std::nullopt}));
    // Once both byte counts are known, the row carries them and the volume charge of 600.
    r.monthReceivedBytes = 2'880'000'000ULL;
    r.monthSentBytes = 1;
    r.monthVolumeYen = 600;
    EXPECT_EQ(r.monthRecord(),
              (MonthRecord{202612, true, 3600, 4, 120, 750, 2'880'000'000ULL, 1, 2550, 600}));
}

// A prepaid plan of 3 GB from 12/1 for 30 days with 1 GB bought, 1.25 GB
// used on 12/14 at noon: 4 GB in effect, 2.75 GB left over 17 days (14 to
// 30 December) is 161764705 bytes a day; its last day is 12/30. Its rolling
// limit of 1 GB in 3 days has 0.5 GB of 12/13 and 0.25 GB of today, and 12/13
// leaves the window at midnight before 12/16.
TEST(StatusReport, EachPlanIsAnObjectOfTheSameFigures)
{
    constexpr std::uint64_t kMB = 1000 * 1000;
    Plan plan;
    plan.id = 3;
    plan.shape = Plan::Shape::Prepaid;
    plan.allowance = 3000 * kMB;
    plan.start = DateTime::fromCivil(2026, 12, 1);
    plan.days = 30;
    plan.bought = {{1000 * kMB, 500}};
    plan.rolling.limit = 1000 * kMB;
    plan.rolling.days = 3;
    const DateTime now = DateTime::fromCivil(2026, 12, 14, 12);
    // Bytes used per day, keyed by day number: 500 MB on 12/13 and 250 MB on the day of now.
    const std::vector<DayBytes> days{{DateTime::fromCivil(2026, 12, 13).dayNumber(), 500 * kMB},
                                     {now.dayNumber(), 250 * kMB}};
    const std::uint64_t used = 1250 * kMB;
    StatusReport r;
    r.plans.push_back(StatusReport::PlanStatus::of(
        plan, QStringLiteral("プリペイド"), used, PlanFigures::evaluate(plan, used, now),
        RollingWindow::evaluate(plan.rolling, days, now)));
    const QByteArray json = r.json();
    // The allowance is 3000 MB plus 1000 bought, so 4000 MB, and 4000 - 1250 leaves 2750 MB. Over
    // 17 days, 2750000000 / 17 = 161764705.88, written truncated as 161764705. The window holds
    // 500 + 250 = 750 MB and frees the 500 MB of 12/13 at 2026-12-16T00:00:00.
    EXPECT_TRUE(json.contains(
        "\"plans\":[{\"allowance_bytes\":4000000000,\"bought_bytes\":1000000000,"
        "\"carried_bytes\":0,\"left_bytes\":2750000000,\"left_per_day_bytes\":161764705,"
        "\"name\":\"プリペイド\",\"outside\":false,\"prepaid_end\":\"2026-12-30\","
        "\"shape\":\"prepaid\",\"used_bytes\":1250000000,"
        "\"window\":{\"eases\":\"2026-12-16T00:00:00\",\"frees_bytes\":500000000,"
        "\"limit_bytes\":1000000000,\"used_bytes\":750000000}}]"))
        << json.constData();
    // Reading back must restore the plan objects equal field for field.
    const auto back = StatusReport::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->plans, r.plans);
}
