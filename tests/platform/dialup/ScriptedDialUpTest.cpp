/*
 * Tests the scripted dial-up line, which plays lines of the form "at SECONDS STATE[/ERROR] NAME"
 * on a fake clock counted from the line's creation. script() parses text and fails the test on a
 * parse error, and the fixture's picture() renders every listed connection with its handle, state
 * and error as one string, so each moment of a timeline is a single comparison. Handles are given
 * in the order connections start, from 1, and a connection that goes and comes back, or is hung up
 * and dialled again, gets a new handle.
 */
#include "platform/dialup/ScriptedDialUp.h"
#include "fakes/FakeClock.h"

#include <gtest/gtest.h>

namespace {

DialUpScript script(const char* text)
{
    QString error;
    std::optional<DialUpScript> s = DialUpScript::parse(text, QStringLiteral("t"), error);
    EXPECT_TRUE(s.has_value()) << error.toStdString();
    // On a parse failure the expectation above has already recorded the error; an empty script is
    // returned so the test goes on instead of crashing.
    return s ? *s : DialUpScript{};
}

class ScriptedDialUpTest : public ::testing::Test {
protected:
    // What the line reports at the present moment: "NAME#HANDLE=STATE/ERROR ...".
    QString picture()
    {
        std::vector<DialUpConnection> connections;
        // A failed listing or status read is reported but the picture is still built from what
        // came back.
        EXPECT_EQ(line->enumConnections(connections), 0);
        QStringList parts;
        for (const DialUpConnection& c : connections) {
            DialUpStatus status;
            EXPECT_EQ(line->readStatus(c.handle, status), 0);
            parts << QStringLiteral("%1#%2=%3/%4")
                         .arg(c.entryName)
                         .arg(c.handle)
                         .arg(status.state)
                         .arg(status.error);
        }
        return parts.join(u' ');
    }

    FakeClock clock;
    std::unique_ptr<ScriptedDialUp> line;
};

TEST_F(ScriptedDialUpTest, PlaysTheScriptFromItsCreation)
{
    clock.advanceSeconds(500); // the program's clock before the line exists does not count
    line = std::make_unique<ScriptedDialUp>(clock, script("entry A\n"
                                                          "entry B\n"
                                                          "at 1 2 A\n"
                                                          "at 4 4 A\n"
                                                          "at 5 8192 A\n"
                                                          "at 2 8192/600 B\n"
                                                          "at 10 gone A\n"
                                                          "at 20 2 A\n"
                                                          "at 21 gone B\n"));
    QStringList names;
    EXPECT_EQ(line->listEntries(names), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // Times are ms since the line was made. Nothing shows at 999 because A's first state is at 1
    // s; at 4500 A still shows the state set at 4 s, since a state holds until the next one; at
    // 10000 A is gone, and at 20000 it comes back as handle 3, listed after B.
    const std::vector<std::pair<std::int64_t, const char*>> timeline{
        {0, ""},
        {999, ""},
        {1000, "A#1=2/0"},
        {2000, "A#1=2/0 B#2=8192/600"},
        {4500, "A#1=4/0 B#2=8192/600"},
        {5000, "A#1=8192/0 B#2=8192/600"},
        {10000, "B#2=8192/600"},
        {20000, "B#2=8192/600 A#3=2/0"},
        {21000, "A#3=2/0"},
    };
    // The clock advances by the difference to each step, so the steps must be in rising order.
    std::int64_t at = 0;
    for (const auto& [ms, expected] : timeline) {
        clock.advanceMs(ms - at);
        at = ms;
        EXPECT_EQ(picture(), QString::fromUtf8(expected)) << "at " << ms << " ms";
    }
}

TEST_F(ScriptedDialUpTest, AnEndedConnectionCannotBeReadOrHungUp)
{
    // The first connection gets handle 1; once it is gone at 3 s, handle 1 is refused like 0 and
    // 99, which were never given.
    line = std::make_unique<ScriptedDialUp>(clock, script("entry A\nat 0 8192 A\nat 3 gone A\n"));
    DialUpStatus status;
    EXPECT_EQ(line->readStatus(1, status), 0);
    clock.advanceSeconds(3);
    EXPECT_EQ(line->readStatus(1, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line->hangUp(1), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line->readStatus(0, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line->readStatus(99, status), DialUpCode::kInvalidHandle);
}

TEST_F(ScriptedDialUpTest, HangingUpEndsTheConnectionAtOnceUntilTheNextRun)
{
    // Hanging up at 2 s ends the run at once; the state at 5 s and the gone at 8 s belong to that
    // same run and show nothing, and the dial at 9 s starts a new run with handle 2.
    line = std::make_unique<ScriptedDialUp>(clock, script("entry A\n"
                                                          "at 0 8192 A\n"
                                                          "at 5 8193 A\n"
                                                          "at 8 gone A\n"
                                                          "at 9 4 A\n"));
    clock.advanceSeconds(2);
    EXPECT_EQ(picture(), QStringLiteral("A#1=8192/0"));
    EXPECT_EQ(line->hangUp(1), 0);
    EXPECT_EQ(picture(), QString());
    DialUpStatus status;
    EXPECT_EQ(line->readStatus(1, status), DialUpCode::kInvalidHandle);
    clock.advanceSeconds(4); // a later state of the same run stays hung up
    EXPECT_EQ(picture(), QString());
    clock.advanceSeconds(3); // the script dials again: a new connection
    EXPECT_EQ(picture(), QStringLiteral("A#2=4/0"));
}

TEST_F(ScriptedDialUpTest, ReportsEveryConnectionHoweverMany)
{
    line =
        std::make_unique<ScriptedDialUp>(clock, script("entry A\nentry B\nentry C\n"
                                                       "at 0 8192 A\nat 0 8192 B\nat 0 8192 C\n"));
    // Entries starting at the same moment get handles 1 to 3 in script order.
    EXPECT_EQ(picture(), QStringLiteral("A#1=8192/0 B#2=8192/0 C#3=8192/0"));
}

} // namespace

TEST_F(ScriptedDialUpTest, ByteFiguresGrowEvenlyAndAResetComesAtItsMoment)
{
    // Within a run, byte figures grow linearly between two lines: rx goes from 1000 at 2 s to
    // 11000 at 12 s, 1000 per second, so 7000 ms reads 6000 and 11999 ms reads 10999. A figure
    // left out keeps its last value. A smaller figure, as at 14 s, is not grown toward: 11000
    // holds until 14 s and then drops to 200.
    line = std::make_unique<ScriptedDialUp>(
        clock, script("entry A\n"
                      "entry B b\n"
                      "at 1 2 A\n"
                      "at 2 8192 A rx=1000 tx=100\n"
                      "at 12 8192 A rx=11000\n"     // tx keeps 100
                      "at 14 8192 A tx=50 rx=200\n" // a reset
                      "at 20 gone A\n"
                      "at 21 8192 A\n" // a new run starts without counters
                      "at 22 8192 A rx=9007199254740993\n"
                      "at 1 8192 B b\n")); // never any figures
    // readCounters fails, shown as "none", before a run's first figures, after the run ends, and
    // for an entry that never has any.
    const auto counters = [this](DialUpHandle handle) {
        LinkCounters c;
        if (!line->readCounters(handle, c))
            return QStringLiteral("none");
        return QStringLiteral("%1/%2@%3").arg(c.received).arg(c.sent).arg(c.link);
    };
    // 9007199254740993 is 2^53+1, which a double cannot hold exactly; expecting it digit for digit
    // checks that the figure stays a whole integer throughout.
    const struct {
        std::int64_t ms;
        DialUpHandle handle;
        const char* expected;
    } steps[] = {
        {1500, 1, "none"},
        {2000, 1, "1000/100@1"},
        {7000, 1, "6000/100@1"},
        {11999, 1, "10999/100@1"},
        {12000, 1, "11000/100@1"},
        {13999, 1, "11000/100@1"},
        {14000, 1, "200/50@1"},
        {19999, 1, "200/50@1"},
        {20000, 1, "none"},
        {21000, 3, "none"},
        {22000, 3, "9007199254740993/0@1"},
    };
    std::int64_t now = 0;
    for (const auto& s : steps) {
        clock.advanceMs(s.ms - now);
        now = s.ms;
        EXPECT_EQ(counters(s.handle), QString::fromLatin1(s.expected)) << s.ms;
        // B is checked at every step and never has figures.
        EXPECT_EQ(counters(2), "none") << s.ms;
    }
    // Hanging up the new run drops its counters at once.
    EXPECT_TRUE(line->hangUp(3) == 0);
    EXPECT_EQ(counters(3), "none");
}
