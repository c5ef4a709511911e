/*
 * Tests the ValueText conversions between values and their text: flags, whole and real numbers,
 * positions, leading numbers, elapsed times and byte counts. Each test feeds a table or a series
 * of texts to a reader and compares the result, or compares a writer's text for a value. A
 * reader's rejection shows as an empty or false result rather than a default.
 */
#include "core/ValueText.h"

#include <gtest/gtest.h>

using namespace ValueText;

TEST(ValueText, Flags)
{
    EXPECT_EQ(parseFlag("True"), true);
    EXPECT_EQ(parseFlag("tRUE"), true);
    EXPECT_EQ(parseFlag("FALSE"), false);
    // Numeric text is also a flag: any nonzero value, even -1 or 2.5, reads as true and 0 as
    // false.
    EXPECT_EQ(parseFlag("-1"), true);
    EXPECT_EQ(parseFlag("0"), false);
    EXPECT_EQ(parseFlag("2.5"), true);
    // A word other than True or False, and the empty text, give no true flag.
    EXPECT_FALSE(parseFlag("yes"));
    EXPECT_FALSE(parseFlag(""));
    EXPECT_EQ(flagText(true), "True");
    EXPECT_EQ(flagText(false), "False");
}

TEST(ValueText, WholeNumbersRoundHalvesToEven)
{
    // Halves round to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; spaces around the
    // digits are ignored.
    const std::pair<const char*, int> cases[] = {{"0", 0},   {"-1", -1},   {" 42 ", 42}, {"2.5", 2},
                                                 {"3.5", 4}, {"-2.5", -2}, {"1.49", 1}};
    for (auto [text, value] : cases)
        EXPECT_EQ(parseWhole(QString::fromLatin1(text)), value) << text;
    // Trailing letters, a value such as 1e20 far beyond an int, nan and inf are all rejected.
    for (const char* bad : {"", "abc", "12abc", "1e20", "nan", "inf"})
        EXPECT_FALSE(parseWhole(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(wholeText(-12), "-12");
}

TEST(ValueText, RealNumbersUseTheShortestForm)
{
    EXPECT_EQ(realText(15), "15");
    EXPECT_EQ(realText(0.5), "0.5");
    EXPECT_EQ(realText(0.1), "0.1");
    EXPECT_EQ(realText(-2.25), "-2.25");
    // Fifteen significant digits at most; the digits are compared back against that literal, not
    // against 1/3.
    EXPECT_EQ(realText(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(positionText(1234.5), "1234.5");
    EXPECT_EQ(positionText(-30), "-30");
    EXPECT_EQ(parseNumber("0.333333333333333").value_or(0), 0.333333333333333);
}

TEST(ValueText, LeadingNumberReadsLikeVal)
{
    // Reads the number at the start after leading spaces, stops at the first character that cannot
    // continue it, and gives 0 when no number starts the text.
    EXPECT_EQ(leadingNumber("12abc"), 12);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("x1"), 0);
    EXPECT_EQ(leadingNumber(" -3.5h"), -3.5);
    EXPECT_EQ(leadingNumber("00"), 0);
}

TEST(ValueText, TimeText)
{
    // Hours take four digits and wrap at 10000, so 10000 h 5 s shows 0000:00:05 and 12345 h shows
    // 2345; 3725 s is 1 h 2 min 5 s; a negative count shows as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0000:00:00"},
        {3725, "0001:02:05"},
        {100 * 3600, "0100:00:00"},
        {10000LL * 3600 + 5, "0000:00:05"},
        {12345LL * 3600, "2345:00:00"},
        {-5, "0000:00:00"},
    };
    for (auto [s, text] : cases)
        EXPECT_EQ(timeText(s), QString::fromLatin1(text)) << s;
}

// A byte counter is whole decimal digits, fewer than 19 of them; a text of any
// other form is a damaged counter, so its reader's default applies.
TEST(ValueText, ByteCountsAreAtMostEighteenDigits)
{
    const struct {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"0", 0},
        {"12345", 12345},
        {"9007199254740993", 9007199254740993ULL}, // 2^53 + 1: no double on the way
        {"999999999999999999", 999999999999999999ULL},
        {"007", 7},
        {"000000000000000042", 42},            // 18 digits
        {"0000000000000000042", std::nullopt}, // 19 digits, though the value is small
        {" 12 ", 12},
        {"\t12", 12},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-5", std::nullopt},
        {"-0", std::nullopt},
        {"+5", std::nullopt},
        {"1000000000000000000", std::nullopt},  // 10^18
        {"18446744073709551615", std::nullopt}, // the largest 64-bit count
        {"18446744073709551616", std::nullopt},
        {"12 34", std::nullopt},
        {"1e9", std::nullopt},
        {"1.0", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseBytes(QString::fromLatin1(c.text)), c.bytes) << '"' << c.text << '"';
    // Digits of other scripts are no decimal digits here.
    EXPECT_EQ(parseBytes(QStringLiteral("１２")), std::nullopt);
    // The same holds for Arabic-Indic digits.
    EXPECT_EQ(parseBytes(QStringLiteral("١٢")), std::nullopt);

    EXPECT_EQ(bytesText(0), "0");
    // Writing covers the whole 64-bit range, though the reader rejects any count of 19 or more
    // digits.
    EXPECT_EQ(bytesText(9007199254740993ULL), "9007199254740993");
    EXPECT_EQ(bytesText(18446744073709551615ULL), "18446744073709551615");
}
