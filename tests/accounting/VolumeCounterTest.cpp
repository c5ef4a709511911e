/*
 * Checks that VolumeCounter turns a series of link counter readings into the bytes received and
 * sent over one connection. start takes the first reading as the base, update adds the growth of
 * each later reading, and received, sent and known are compared with each table row. The rows
 * cover counter resets, failed readings, an interface index that changes or is missing, values
 * past 2^53 and a sum that reaches UINT64_MAX. A second test checks that calling start again drops
 * both the total and the base of the earlier connection.
 */
#include "accounting/VolumeCounter.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Beyond 2^53 a double can no longer hold every integer, so the row built on this value expects
// sums that are exact to the byte.
constexpr std::uint64_t k2p53 = 9007199254740992ULL; // 2^53
// A failed reading.
std::optional<LinkCounters> none = std::nullopt;

// The link index defaults to 7, so every row that leaves it out reads the same interface.
std::optional<LinkCounters> at(std::uint64_t received, std::uint64_t sent, std::uint32_t link = 7)
{
    return LinkCounters{received, sent, link};
}

// received and sent are the expected totals; known tells whether any reading ever gave the counter
// a base.
struct Case {
    const char* what;
    std::vector<std::optional<LinkCounters>> readings; // the first one starts the count
    std::uint64_t received;
    std::uint64_t sent;
    bool known;
};

} // namespace

TEST(VolumeCounter, SumsTheReadingsOfOneConnection)
{
    // Worked rows: in the reset row, 0 to 8000 adds 8000, 300 is below 8000 and adds 300, and 1300
    // adds 1000, giving 9300. In the new-index row, index 7 reaches 4000, index 8 counts from zero
    // and adds 6000, then 500 more, giving 10500. In the last row, the reset to 5 would push the
    // sum past UINT64_MAX, so it stays there.
    const Case cases[] = {
        {"the first reading is the base", {at(5000, 300), at(5000, 300)}, 0, 0, true},
        {"plain growth", {at(0, 0), at(1000, 10), at(2500, 40)}, 2500, 40, true},
        {"already up at the start: counted from the first tick",
         {at(7'000'000, 9'000), at(7'001'000, 9'100)},
         1000,
         100,
         true},
        {"a counter reset counts what it shows since",
         {at(0, 0), at(8000, 800), at(300, 30), at(1300, 130)},
         8000 + 1300,
         800 + 130,
         true},
        {"only one direction reset", {at(0, 0), at(500, 900), at(700, 20)}, 700, 920, true},
        {"a failed reading adds nothing and keeps the base",
         {at(0, 0), at(100, 10), none, none, at(250, 25)},
         250,
         25,
         true},
        {"the interface gone and back under the same index: no double count",
         {at(0, 0), at(4000, 40), none, at(4000, 40), at(4100, 41)},
         4100,
         41,
         true},
        {"the interface made anew (another index) began at zero",
         {at(0, 0, 7), at(4000, 40, 7), none, at(6000, 60, 8), at(6500, 65, 8)},
         10500,
         105,
         true},
        {"an index not told is no change", {at(0, 0, 7), at(10, 1, 0), at(20, 2, 7)}, 20, 2, true},
        {"unreadable from the start", {none, none}, 0, 0, false},
        {"unreadable at the start: the first reading becomes the base",
         {none, at(900, 90), at(1000, 95)},
         100,
         5,
         true},
        {"counters above 2^53 add exactly",
         {at(k2p53 - 10, k2p53), at(k2p53 + 1, k2p53 + 3)},
         11,
         3,
         true},
        {"ten terabytes in steps",
         {at(0, 0), at(5'000'000'000'000, 1), at(10'000'000'000'000, 2)},
         10'000'000'000'000,
         2,
         true},
        {"the sum stops at the largest value",
         {at(0, 0), at(UINT64_MAX, 0), at(5, 0), at(10, 0)},
         UINT64_MAX,
         0,
         true},
    };
    // The first reading goes to start and the rest go to update, in order, so each row is one
    // connection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VolumeCounter counter;
        counter.start(c.readings.front());
        for (std::size_t i = 1; i < c.readings.size(); ++i)
            counter.update(c.readings[i]);
        EXPECT_EQ(counter.received(), c.received);
        EXPECT_EQ(counter.sent(), c.sent);
        EXPECT_EQ(counter.known(), c.known);
    }
}

TEST(VolumeCounter, StartingAgainForgetsTheConnectionBefore)
{
    VolumeCounter counter;
    counter.start(at(0, 0));
    counter.update(at(100, 10));
    // Starting with a failed reading must also clear the old base, or the 50 below would be
    // measured against the earlier connection's 100.
    counter.start(none);
    EXPECT_FALSE(counter.known());
    EXPECT_EQ(counter.received(), 0u);
    counter.update(at(50, 5)); // a base, not growth from the old connection
    EXPECT_EQ(counter.received(), 0u);
}
