/*
 * Checks OldValue's conversions of text from the old registry section: millisecond totals to a
 * date-time counted from 1900/01/01, whole numbers, flags and dates. Each conversion returns an
 * optional that is empty when the text cannot be converted, and the cases pin rounding, spaces and
 * the edges of each range.
 */
#include "migrate/OldValue.h"

#include <gtest/gtest.h>

namespace {

struct SumCase {
    const char* stored;
    // The stored text and the expected date-time text.
    const char* written; // empty: cannot be converted
};

// Lets gtest show a failing case by its stored text.
void PrintTo(const SumCase& c, std::ostream* os)
{
    *os << '"' << c.stored << '"';
}

class SumConversion : public ::testing::TestWithParam<SumCase> {};

TEST_P(SumConversion, MillisecondsBecomeADateTimeFrom1900)
{
    const auto v = OldValue::sumToDate(QString::fromUtf8(GetParam().stored));
    const QString expected = QString::fromUtf8(GetParam().written);
    // An empty expected text means the conversion must give no value at all.
    if (expected.isEmpty()) {
        EXPECT_FALSE(v.has_value());
    } else {
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->text(), expected);
    }
}

// For "2999.6", rounding first gives 3000 ms, then whole seconds give 00:00:03. For "999.5", the
// half goes to 1000, giving 1 s. Surrounding spaces are accepted, while empty, non-numeric,
// "1e300" and "nan" give nothing.
INSTANTIATE_TEST_SUITE_P(
    Totals, SumConversion,
    ::testing::Values(SumCase{"0", "1900/01/01 00:00:00"},
                      SumCase{"10800000", "1900/01/01 03:00:00"}, // three hours
                      SumCase{"2999", "1900/01/01 00:00:02"},     // the remainder is dropped
                      SumCase{"2999.6", "1900/01/01 00:00:03"},   // rounded first
                      SumCase{"999.5", "1900/01/01 00:00:01"},    // a half goes to even 1000
                      SumCase{"86400000", "1900/01/02 00:00:00"},
                      // Above 2^31 ms: 3000000 s = 34 days 17:20:00.
                      SumCase{"3000000000", "1900/02/04 17:20:00"},
                      // 2^32 ms = 4294967 s = 49 days 17:02:47.
                      SumCase{"4294967296", "1900/02/19 17:02:47"},
                      SumCase{" 60000 ", "1900/01/01 00:01:00"}, SumCase{"", ""},
                      SumCase{"abc", ""}, SumCase{"1e300", ""}, SumCase{"nan", ""}));

TEST(OldValue, NumbersRoundHalvesToEvenAndFit32Bits)
{
    EXPECT_EQ(OldValue::toNumber("1200"), 1200);
    EXPECT_EQ(OldValue::toNumber(" -1 "), -1);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(OldValue::toNumber("2.5"), 2);
    EXPECT_EQ(OldValue::toNumber("3.5"), 4);
    EXPECT_EQ(OldValue::toNumber("1234.4"), 1234);
    EXPECT_EQ(OldValue::toNumber("2147483647"), 2147483647);
    // Written as a subtraction because the literal 2147483648 does not fit an int. This is the
    // lowest 32-bit value, while one past the highest, 2147483648, gives nothing.
    EXPECT_EQ(OldValue::toNumber("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(OldValue::toNumber("2147483648"));
    EXPECT_FALSE(OldValue::toNumber(""));
    // Trailing letters and "inf" make the whole text invalid.
    EXPECT_FALSE(OldValue::toNumber("12abc"));
    EXPECT_FALSE(OldValue::toNumber("inf"));
}

TEST(OldValue, FlagsAreTheTwoWordsInAnyCaseOrANumber)
{
    EXPECT_EQ(OldValue::toFlag("True"), true);
    EXPECT_EQ(OldValue::toFlag("FALSE"), false);
    EXPECT_EQ(OldValue::toFlag("true"), true);
    // Any non-zero number is true, including -1 and 2, and only 0 is false.
    EXPECT_EQ(OldValue::toFlag("-1"), true);
    EXPECT_EQ(OldValue::toFlag("0"), false);
    EXPECT_EQ(OldValue::toFlag("2"), true);
    // Words other than true and false give no value, whatever their case.
    EXPECT_FALSE(OldValue::toFlag("yes"));
    EXPECT_FALSE(OldValue::toFlag(""));
}

TEST(OldValue, DatesWithOrWithoutTheTime)
{
    // Turns a missing date into "-" so that every case compares as one string.
    const auto text = [](const char* s) {
        const auto v = OldValue::toDate(QString::fromUtf8(s));
        return v ? v->text().toStdString() : std::string("-");
    };
    EXPECT_EQ(text("2026/11/30"), "2026/11/30 00:00:00");
    // A missing time becomes 00:00:00 and single digits are padded. A dash works as the date
    // separator, and missing seconds become :00.
    EXPECT_EQ(text("2026/1/5 7:08:09"), "2026/01/05 07:08:09");
    EXPECT_EQ(text("2026-11-30 23:59"), "2026/11/30 23:59:00");
    // Impossible dates such as 30 February and hour 24 are refused.
    EXPECT_EQ(text("2026/02/30"), "-");
    EXPECT_EQ(text("2026/11/30 24:00:00"), "-");
    EXPECT_EQ(text("yesterday"), "-");
    EXPECT_EQ(text(""), "-");
}

} // namespace
