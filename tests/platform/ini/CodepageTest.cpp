#include "platform/ini/Codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, Cp932RoundTripAndSubstitution)
{
    const Codepage cp("CP932");
    EXPECT_FALSE(cp.isUtf8());
    const QString text = QString::fromUtf8("未接続 ～ ﾌﾟﾛﾊﾞｲﾀﾞ ①");
    EXPECT_EQ(cp.decode(cp.encode(text)), text);
    EXPECT_EQ(cp.encode(QString::fromUtf8("a😀b")), "a?b");
    EXPECT_EQ(cp.encodeLimited(QString::fromUtf8("あいう"), 5), "\x82\xa0\x82\xa2");
}

TEST(Codepage, AsciiLocaleAndUnknownNamesFallBackToUtf8)
{
    EXPECT_TRUE(Codepage("ANSI_X3.4-1968").isUtf8());
    EXPECT_TRUE(Codepage("no-such-charset").isUtf8());
    const Codepage utf8("UTF-8");
    EXPECT_EQ(utf8.encodeLimited(QString::fromUtf8("あいう"), 7),
              QString::fromUtf8("あい").toUtf8());
}
