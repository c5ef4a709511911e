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
    const auto back = StatusReport::fromJson(r.json());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->json(), r.json());
    EXPECT_EQ(back->text(),
              QStringLiteral("エントリ: デモ回線\n状態: 接続中\n"
                             "今回: 0000:01:15  電話 10円  プロバイダ 20円  受信 —  送信 —\n"
                             "2000/02（集計中）: 0001:00:00  4回  電話 120円  "
                             "プロバイダ 200円（基本料込 2000円）  受信 —  送信 —\n"
                             "通信量の残り: —（1.00 GB のうち）  残り1日あたり 33.3 MB  "
                             "超過料金 300円\n"));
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
    EXPECT_EQ(r.monthRecord(), (MonthRecord{202612, true, 3600, 4, 120, 750, std::nullopt,
                                            std::nullopt, 2550, std::nullopt}));
    r.monthReceivedBytes = 2'880'000'000ULL;
    r.monthSentBytes = 1;
    r.monthVolumeYen = 600;
    EXPECT_EQ(r.monthRecord(),
              (MonthRecord{202612, true, 3600, 4, 120, 750, 2'880'000'000ULL, 1, 2550, 600}));
}
