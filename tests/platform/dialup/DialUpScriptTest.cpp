/*
 * Tests DialUpScript, a text format for simulated connections. "entry NAME" lines list connection
 * names, and "at SECONDS" lines schedule a STATE[/ERROR] or "gone" for a named entry, with
 * optional rx= and tx= byte figures. parse() returns the script with events sorted by time, or no
 * value and an error starting "file:line: ". load() reads a file first, and demo() gives a
 * built-in script.
 */
#include "platform/dialup/DialUpScript.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Parses text that must be valid, shows the error text on failure, and returns an empty script
// then so the test can go on.
DialUpScript parseOk(const QByteArray& text)
{
    QString error;
    std::optional<DialUpScript> script = DialUpScript::parse(text, QStringLiteral("s.txt"), error);
    EXPECT_TRUE(script.has_value()) << error.toStdString();
    return script ? *script : DialUpScript{};
}

// Comment lines, blank lines, leading blanks and blanks around names are skipped, and a name may
// hold spaces. Seconds become milliseconds, so 0.05 gives 50 and 2.5 gives 2500. A state without
// "/" has error 0.
TEST(DialUpScript, ReadsEntriesAndEventsInTimeOrder)
{
    const DialUpScript script = parseOk("\xEF\xBB\xBF# a line\n"
                                        "entry  My ISP  \r\n"
                                        "entry デモ回線 # the demo\n"
                                        "\n"
                                        "at 10 gone My ISP\n"
                                        "at 2.5 2 My ISP\n"
                                        "at 10 4/600 デモ回線\n"
                                        "   at 0.05 8192/678 デモ回線\n");
    EXPECT_EQ(script.entries, (QStringList{QStringLiteral("My ISP"), QStringLiteral("デモ回線")}));
    ASSERT_EQ(script.events.size(), 4u);
    const auto& e = script.events;
    EXPECT_EQ(e[0].atMs, 50);
    EXPECT_EQ(e[0].state, 8192);
    EXPECT_EQ(e[0].error, 678);
    EXPECT_EQ(e[1].atMs, 2500);
    EXPECT_EQ(e[1].name, QStringLiteral("My ISP"));
    EXPECT_EQ(e[1].error, 0);
    // Same time: the order of the script.
    EXPECT_EQ(e[2].atMs, 10000);
    EXPECT_TRUE(e[2].gone);
    EXPECT_EQ(e[3].state, 4);
    EXPECT_EQ(e[3].error, 600);
    EXPECT_FALSE(e[3].gone);
}

// "#" starts a comment only at the start of a word, so in ISP#2 it stays part of the name.
TEST(DialUpScript, AHashInsideAWordIsPartOfTheName)
{
    const DialUpScript script = parseOk("entry ISP#2\nat 1 8192 ISP#2 # comment\n");
    EXPECT_EQ(script.entries, QStringList{QStringLiteral("ISP#2")});
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].name, QStringLiteral("ISP#2"));
}

// An invalid script, the "file:line: " prefix its error must start with, and a part of the message
// it must contain.
struct BadScript {
    const char* text;
    const char* where;
    const char* what;
};

class DialUpScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(DialUpScriptErrors, NameTheFileAndTheLine)
{
    QString error;
    EXPECT_FALSE(DialUpScript::parse(GetParam().text, QStringLiteral("s.txt"), error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().where))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().what))) << error.toStdString();
}

// Refused: a negative time, 1.2345 with four decimals and a too-large time. So are 4294967296, one
// past 32 bits, as a state and 18446744073709551616, one past 64 bits, as a byte figure. A figure
// given twice or after gone is refused too, as is a name not listed and a line that is not UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, DialUpScriptErrors,
    ::testing::Values(
        BadScript{"entry A\nconnect A\n", "s.txt:2: ", "unknown statement \"connect\""},
        BadScript{"entry\n", "s.txt:1: ", "entry needs a name"},
        BadScript{"entry A\nentry A\n", "s.txt:2: ", "listed twice"},
        BadScript{"entry A\nat x 2 A\n", "s.txt:2: ", "\"x\" is no time"},
        BadScript{"entry A\nat -1 2 A\n", "s.txt:2: ", "\"-1\" is no time"},
        BadScript{"entry A\nat 1.2345 2 A\n", "s.txt:2: ", "no time"},
        BadScript{"entry A\nat 9999999999 2 A\n", "s.txt:2: ", "no time"},
        BadScript{"entry A\nat 1\n", "s.txt:2: ", "needs a state or gone"},
        BadScript{"entry A\nat 1 up A\n", "s.txt:2: ", "\"up\" is no STATE"},
        BadScript{"entry A\nat 1 4/ A\n", "s.txt:2: ", "\"4/\" is no STATE"},
        BadScript{"entry A\nat 1 4/x A\n", "s.txt:2: ", "no STATE"},
        BadScript{"entry A\nat 1 4294967296 A\n", "s.txt:2: ", "no STATE"},
        BadScript{"entry A\nat 1 8192\n", "s.txt:2: ", "needs the name"},
        BadScript{"entry A\n\nat 1 8192 B\n", "s.txt:3: ", "\"B\" is not an entry"},
        BadScript{"entry A\nentry \xff\xfe\n", "s.txt:2: ", "not UTF-8"},
        BadScript{"entry A\nat 1 8192 A rx=-5\n", "s.txt:2: ", "\"rx=-5\" is no byte figure"},
        BadScript{"entry A\nat 1 8192 A tx=1e9\n", "s.txt:2: ", "no byte figure"},
        BadScript{"entry A\nat 1 8192 A rx=18446744073709551616\n", "s.txt:2: ", "no byte figure"},
        BadScript{"entry A\nat 1 8192 A rx=1 rx=2\n", "s.txt:2: ", "rx= is given twice"},
        BadScript{"entry A\nat 1 8192 rx=1\n", "s.txt:2: ", "\"rx=1\" is not an entry"},
        BadScript{"entry A\nat 1 gone A tx=1\n", "s.txt:2: ", "gone takes no byte figures"}));

TEST(DialUpScript, NulInTheMiddleIsRefused)
{
    QString error;
    const QByteArray text("entry A\nentry B\0C\n", 18);
    EXPECT_FALSE(DialUpScript::parse(text, QStringLiteral("s.txt"), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("s.txt:2: "))) << error.toStdString();
}

// A missing file gives "PATH: cannot read", and a folder fails too with its path at the start of
// the error.
TEST(DialUpScript, LoadNamesAFileThatCannotBeRead)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    QString error;
    EXPECT_FALSE(DialUpScript::load(missing, error));
    EXPECT_TRUE(error.startsWith(missing + QStringLiteral(": cannot read"))) << error.toStdString();
    EXPECT_FALSE(DialUpScript::load(dir.path(), error)); // a folder
    EXPECT_TRUE(error.startsWith(dir.path())) << error.toStdString();
}

// One byte over 1 MiB is refused even though the whole file is one comment line.
TEST(DialUpScript, LoadRefusesAHugeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1024 * 1024 + 1, '#'));
    file.close();
    QString error;
    EXPECT_FALSE(DialUpScript::load(path, error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a script"))) << error.toStdString();
}

// A script near the size limit: tens of thousands of entries and events. The
// duplicate at the very end is still found and named by its line.
TEST(DialUpScript, ALargeScriptIsCheckedWhole)
{
    QByteArray text;
    constexpr int kEntries = 40000;
    for (int i = 0; i < kEntries; ++i)
        text += "entry e" + QByteArray::number(i) + '\n';
    for (int i = 0; i < kEntries; i += 4)
        text += "at " + QByteArray::number(i) + " 8192 e" + QByteArray::number(i) + '\n';
    ASSERT_LT(text.size(), 1024 * 1024);
    QString error;
    const std::optional<DialUpScript> script = DialUpScript::parse(text, "big.txt", error);
    ASSERT_TRUE(script) << error.toStdString();
    EXPECT_EQ(script->entries.size(), kEntries);
    EXPECT_EQ(script->events.size(), std::size_t{kEntries / 4});

    EXPECT_FALSE(DialUpScript::parse(text + "entry e39999\n", "big.txt", error));
    EXPECT_EQ(error, QStringLiteral("big.txt:50001: entry \"e39999\" is listed twice"));
    EXPECT_FALSE(DialUpScript::parse(text + "at 1 gone e40000\n", "big.txt", error));
    EXPECT_EQ(error, QStringLiteral("big.txt:50001: \"e40000\" is not an entry of the script"));
}

// Takes the first event with state 2, the first with 8192 and the last gone event. The demo must
// stay connected for over a minute, end within 120 s and show some received bytes.
TEST(DialUpScript, DemoShowsAWholeConnectionWithinTwoMinutes)
{
    const DialUpScript demo = DialUpScript::demo();
    ASSERT_FALSE(demo.entries.isEmpty());
    EXPECT_EQ(demo.entries.first(), QStringLiteral("デモ回線"));
    ASSERT_FALSE(demo.events.empty());
    std::int64_t dialling = -1, connected = -1, gone = -1;
    bool moved = false; // the demonstration shows the data volume too
    for (const DialUpScript::Event& e : demo.events) {
        EXPECT_EQ(e.name, QStringLiteral("デモ回線"));
        if (!e.gone && e.state == 2 && dialling < 0)
            dialling = e.atMs;
        if (!e.gone && e.state == 8192 && connected < 0)
            connected = e.atMs;
        if (e.received && *e.received > 0)
            moved = true;
        if (e.gone)
            gone = e.atMs;
    }
    EXPECT_GE(dialling, 0);
    EXPECT_GT(connected, dialling);
    EXPECT_GT(gone - connected, 60'000); // connected for a while
    EXPECT_LE(gone, 120'000);
    EXPECT_TRUE(moved);
}

} // namespace
