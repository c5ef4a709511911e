/*
 * Table-driven checks of the pure rules behind the options dialog's boxes. They cover which keys a
 * numeric box lets in, how typed text is put right, how box text becomes whole or real values, the
 * closing-day range, the start-page address form, the plan presets, and the allowance box's
 * megabyte and gigabyte conversions. Each test walks an array of inputs and expected outcomes and
 * streams the input with every failure, so a bad row names itself.
 */
#include "ui/OptionsRules.h"

#include <gtest/gtest.h>

namespace {

using OptionsRules::KeyAction;

// Some keys are given by code: 8 (backspace) is accepted, 13 (Enter) moves on to the next control,
// and 22 is dropped. The ASCII full stop selects all instead of being typed, while the full-width
// full stop, the minus and letters are dropped.
TEST(NumKeyFilter, LetsDigitsAndBackspaceInAndActsOnEnterAndFullStop)
{
    const struct {
        char16_t key;
        KeyAction expected;
    } cases[] = {
        {u'0', KeyAction::Accept},    {u'9', KeyAction::Accept},
        {u'５', KeyAction::Accept}, // a full-width digit is let in as it is
        {8, KeyAction::Accept},       {13, KeyAction::NextControl},
        {u'.', KeyAction::SelectAll}, {u'．', KeyAction::Drop},
        {u'-', KeyAction::Drop},      {u'a', KeyAction::Drop},
        {u' ', KeyAction::Drop},      {u'一', KeyAction::Drop},
        {22, KeyAction::Drop}, // Ctrl+V
    };
    // The key is streamed as an int so a failing row is identifiable even when the character is
    // not printable.
    for (const auto& c : cases)
        EXPECT_EQ(OptionsRules::NumKeyFilter(QChar(c.key)), c.expected) << int(c.key);
}

// select is true in exactly the rows whose text cannot be read as a number in range and falls back
// to "0": "", "abc", "12abc" and the 19-digit value. Readable numbers are normalised rather than
// refused. "007" loses its leading zeros, full-width digits become ASCII, "1.50" drops its
// trailing zero, "2.123456" rounds to four decimals as "2.1235", a leading space goes and "-3"
// keeps its sign.
TEST(NumTextFix, KeepsPlainNumbersAndPutsRightTheRest)
{
    const struct {
        const char* typed;
        const char* expected;
        bool select;
    } cases[] = {
        {"12", "12", false},
        {"0", "0", false},
        {"007", "7", false},
        {"", "0", true},
        {"abc", "0", true},
        {"12abc", "0", true},
        {"１２", "12", false},
        {"０７", "7", false},
        {"1.50", "1.5", false},
        {"2.123456", "2.1235", false},
        {" 5", "5", false},
        {"-3", "-3", false},
        {"9999999999999999999", "0", true}, // beyond the fixed-point numbers
    };
    for (const auto& c : cases) {
        const OptionsRules::Fixed f = OptionsRules::NumTextFix(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.text, QString::fromUtf8(c.expected)) << c.typed;
        EXPECT_EQ(f.select, c.select) << c.typed;
    }
}

// wholeValue rounds a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Empty or
// non-numeric text gives 0 rather than failing, and realValue of "" is likewise 0.
TEST(BoxValues, ANonNumberCountsAsZeroAndFractionsRoundToEven)
{
    const struct {
        const char* text;
        std::int32_t whole;
    } cases[] = {{"", 0}, {"x", 0}, {"15", 15}, {"２４", 24}, {"2.5", 2}, {"3.5", 4}, {"-1", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(OptionsRules::wholeValue(QString::fromUtf8(c.text)), c.whole) << c.text;
    EXPECT_DOUBLE_EQ(OptionsRules::realValue("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(OptionsRules::realValue(""), 0);
}

// Only days 1 to 28 are kept, as a plain number with monthEnd false; "007" comes back as "7".
// Anything else clears the text and switches to month end. Whether a beep or a message comes with
// it depends on the value, as the rows set out: 29 and 31 give a message without a beep, 45 gives
// both, and 0, empty or non-numeric text give neither.
TEST(ClosingDayCheck, AcceptsOneToTwentyEightOnly)
{
    const struct {
        const char* typed;
        const char* text;
        bool monthEnd;
        bool beep;
        bool message;
    } cases[] = {
        {"28", "28", false, false, false}, {"1", "1", false, false, false},
        {"007", "7", false, false, false}, {"29", "", true, false, true},
        {"31", "", true, false, true},     {"0", "", true, false, false},
        {"", "", true, false, false},      {"45", "", true, true, true},
        {"105", "", true, true, false}, // its last two digits make the 5th
        {"100", "", true, true, true},     {"128", "", true, true, false},
        {"abc", "", true, false, false}, // no number: "0", month end
    };
    for (const auto& c : cases) {
        const OptionsRules::ClosingDay r =
            OptionsRules::checkClosingDay(QString::fromUtf8(c.typed));
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(r.monthEnd, c.monthEnd) << c.typed;
        EXPECT_EQ(r.beep, c.beep) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
    }
}

TEST(StartPageRule, AddsTheSchemeAndLowersOnlySchemeAndHost)
{
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"", "http://"},
        {"http://www.example.jp/", "http://www.example.jp/"},
        {"HTTP://WWW.Example.JP/Path/Page.HTML", "http://www.example.jp/Path/Page.HTML"},
        {"  http://Example.jp/Docs/  ", "http://example.jp/Docs/"},
        {"https://Secure.Example.jp/A", "https://secure.example.jp/A"},
        {"WWW.Example.co.jp/Tessa/Index.html", "http://www.example.co.jp/Tessa/Index.html"},
        {"Example.jp?Q=A", "http://example.jp?Q=A"},
        {"Example.jp#Top", "http://example.jp#Top"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionsRules::startPage(QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.expected))
            << c.typed;
}

// Leaving the box: an empty one gets the default page, not a bare scheme.
TEST(StartPageRule, LeavingAnEmptyBoxGivesTheDefaultPage)
{
    const QString def = QStringLiteral("http://home.example/");
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"", "http://home.example/"},
        {"   ", "http://home.example/"},
        {"http://", "http://"},
        {"WWW.Example.jp/A", "http://www.example.jp/A"},
        {"  http://Example.jp/Docs/  ", "http://example.jp/Docs/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionsRules::startPageLeft(QString::fromUtf8(c.typed), def),
                  QString::fromUtf8(c.expected))
            << c.typed;
}

// Each row gives the six boxes of one plan as value and enabled flag; plan 0 clears and disables
// them all. The loop runs up to kPlans, so expected needs at least kPlans rows.
TEST(PlanPresets, FillTheBoxesOfEachPlan)
{
    using Row = std::array<std::pair<int, bool>, 6>;
    const Row expected[] = {
        {{{0, false}, {0, false}, {0, false}, {0, false}, {0, false}, {0, false}}},
        {{{15, true}, {3, true}, {10, true}, {0, false}, {0, false}, {0, false}}},
        {{{15, true}, {3, true}, {10, true}, {5000, true}, {0, false}, {0, false}}},
        {{{0, false}, {3, true}, {10, true}, {0, false}, {0, false}, {0, false}}},
        {{{15, true}, {3, true}, {10, true}, {0, false}, {7, true}, {22, true}}},
    };
    for (int plan = 0; plan < OptionsRules::kPlans; ++plan) {
        for (int box = 0; box < 6; ++box) {
            const OptionsRules::PresetBox p = OptionsRules::planPreset(plan)[box];
            // box + 1 in the failure message numbers the boxes from 1.
            EXPECT_EQ(p.value, expected[plan][box].first) << plan << "/" << box + 1;
            EXPECT_EQ(p.enabled, expected[plan][box].second) << plan << "/" << box + 1;
        }
    }
}

} // namespace

// Shown in GB, megabytes are divided by 1000 with trailing zeros dropped: 2500 gives "2.5", and 1
// gives "0.001". Reading back multiplies GB by 1000 and accepts only a whole number of megabytes
// from 0 to 99999999. For example, "0.0004" GB is 0.4 MB and is refused, not rounded, and "100000"
// GB exceeds the top. Empty text reads as 0, while "-5", "1.2.3" and "." are refused.
TEST(AllowanceBox, ShowsMegabytesOrGigabytesAndReadsWholeMegabytesBack)
{
    const struct {
        std::int32_t mb;
        bool gb;
        const char* text;
    } shown[] = {{0, false, "0"},     {3000, false, "3000"},        {3000, true, "3"},
                 {2500, true, "2.5"}, {1, true, "0.001"},           {1234567, true, "1234.567"},
                 {0, true, "0"},      {99999999, true, "99999.999"}};
    for (const auto& c : shown)
        EXPECT_EQ(OptionsRules::allowanceText(c.mb, c.gb), QString::fromUtf8(c.text))
            << c.mb << c.gb;

    // nullopt: refused, never rounded or clamped into something else
    const std::optional<std::int32_t> refused;
    const struct {
        const char* text;
        bool gb;
        std::optional<std::int32_t> mb;
    } read[] = {{"3000", false, 3000},
                {"3", true, 3000},
                {"2.5", true, 2500},
                {"1.5", true, 1500},
                {".5", true, 500},
                {"0.001", true, 1},
                {"1500.000", false, 1500},
                {" 7 ", false, 7},
                {"", true, 0},
                {"0", false, 0},
                {"１０", true, 10000},
                {"99999999", false, 99999999},
                {"99999.999", true, 99999999},
                {"0.0004", true, refused},
                {"0.0006", true, refused},
                {"10.6", false, refused},
                {"x", false, refused},
                {"-5", true, refused},
                {"1.2.3", true, refused},
                {".", true, refused},
                {"100000", true, refused},
                {"100000000", false, refused},
                {"99999999999999999999", false, refused}};
    for (const auto& c : read)
        EXPECT_EQ(OptionsRules::allowanceMB(QString::fromUtf8(c.text), c.gb), c.mb)
            << c.text << c.gb;
}

// Switching units multiplies or divides by 1000 without losing digits: "1.5" MB becomes "0.0015"
// GB, and "0.0000001" GB becomes "0.0001" MB. Text that does not read as an amount is returned
// unchanged, including the full-width "１．５", "" and "x".
TEST(AllowanceBox, TheOtherUnitKeepsTheAmountTypedToTheLastDigit)
{
    const struct {
        const char* text;
        bool toGB;
        const char* shown;
    } cases[] = {
        {"5", true, "0.005"},
        {"1.5", true, "0.0015"},
        {"3000", true, "3"},
        {"0", true, "0"},
        {"123456789", true, "123456.789"},
        {"0.005", false, "5"},
        {"1.5", false, "1500"},
        {".5", false, "500"},
        {"0.0000001", false, "0.0001"},
        {"１．５", false, "１．５"}, // no amount: as it is
        {"", false, ""},
        {"x", true, "x"},
        {"007", true, "0.007"},
        {"2.50", false, "2500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionsRules::allowanceInUnit(QString::fromUtf8(c.text), c.toGB),
                  QString::fromUtf8(c.shown))
            << c.text << c.toGB;
}

// DecimalKeyFilter differs from NumKeyFilter only in accepting the ASCII full stop; for every
// other listed key the two must agree.
TEST(DecimalKeyFilter, TakesTheFullStopAsACharacter)
{
    EXPECT_EQ(OptionsRules::DecimalKeyFilter(u'.'), KeyAction::Accept);
    for (char16_t key : {u'0', u'9', u'５', char16_t(8), char16_t(13), u'．', u'-', u'a', u','})
        EXPECT_EQ(OptionsRules::DecimalKeyFilter(QChar(key)),
                  OptionsRules::NumKeyFilter(QChar(key)))
            << int(key);
}
