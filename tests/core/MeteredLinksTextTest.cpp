/*
 * Checks MeteredLinksText's text form of a profile list: "uuid:name" entries joined by ';', with a
 * backslash before any ';' or '\' in a name, and only the first ':' ending the uuid. Hand-written
 * texts must convert in both directions, and a damaged text keeps the entries that can still be
 * read.
 */
#include "core/MeteredLinksText.h"

#include <gtest/gtest.h>

namespace {

// Texts written by hand, each with the profiles it stands for.
TEST(MeteredLinksText, WritesAndReadsTheProfiles)
{
    const struct {
        std::vector<LinkProfile> profiles;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{"u-1", "Hotel"}}, "u-1:Hotel"},
        {{{"u-1", "Hotel"}, {"u-2", "Dock"}}, "u-1:Hotel;u-2:Dock"},
        {{{"u-1", "a;b"}}, "u-1:a\\;b"},
        {{{"u-1", "C:\\x"}}, "u-1:C:\\\\x"},
        {{{"u-1", "ホテル 2F"}, {"u-2", ""}}, "u-1:ホテル 2F;u-2:"},
    };
    // Both directions are checked, so format and parse must agree exactly, the empty list and an
    // empty name included.
    for (const auto& c : cases) {
        EXPECT_EQ(MeteredLinksText::format(c.profiles), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(MeteredLinksText::parse(QString::fromUtf8(c.text)), c.profiles) << c.text;
    }
}

// A damaged text keeps what can be read.
TEST(MeteredLinksText, ReadsWhatItCanOfADamagedText)
{
    const struct {
        const char* text;
        std::vector<LinkProfile> profiles;
    } cases[] = {
        {"no-colon", {}},
        {":no-uuid;u-2:Dock", {{"u-2", "Dock"}}},
        {";;u-1:Hotel;", {{"u-1", "Hotel"}}},
        {"u-1:ends\\", {{"u-1", "ends\\"}}},
    };
    // Entries without a colon, with an empty uuid or with no text are skipped; a backslash at the
    // very end stays literal.
    for (const auto& c : cases)
        EXPECT_EQ(MeteredLinksText::parse(QString::fromUtf8(c.text)), c.profiles) << c.text;
}

} // namespace
