#include "history/StatusReport.h"

#include <gtest/gtest.h>

TEST(StatusReport, JsonFieldsAndBack)
{
    StatusReport r;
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
    r.monthVolumeYen = 300;
    r.allowanceBytes = 1000000000ULL;
    r.allowanceLeftPerDayBytes = 33333333ULL;
    EXPECT_EQ(r.json(),
              QByteArray("{\"allowance_bytes\":1000000000,\"allowance_left_bytes\":null,"
                         "\"allowance_left_per_day_bytes\":33333333,"
                         "\"connection\":{\"provider_yen\":20,\"received_bytes\":null,"
                         "\"seconds\":75,\"sent_bytes\":null,\"telephone_yen\":10},"
                         "\"entry\":\"デモ回線\",\"month\":{\"count\":4,\"month\":\"2000-02\","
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
                             "プロバイダ 200円  受信 —  送信 —\n"
                             "通信量の残り: —（1.00 GB のうち）  残り1日あたり 33.3 MB  "
                             "超過料金 300円\n"));
    EXPECT_FALSE(StatusReport::fromJson("not json"));
    EXPECT_FALSE(StatusReport::fromJson("[1]"));
}
