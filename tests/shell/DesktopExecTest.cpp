/*
 * Tests DesktopExec. split turns an Exec value into a program and its arguments, join builds a
 * value from arguments, and canCarry tells whether arguments fit in the value at all. split drops
 * field codes and undoes quoting, and gives no value for an unterminated quote or a trailing
 * backslash. join's output must split back to its input once the key's string escapes are undone.
 */
#include "shell/DesktopExec.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* exec;
    QStringList args; // empty with valid false: the text cannot be split
    bool valid = true;
};

class DesktopExecSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DesktopExecSplit, QuotesAreRemovedAndFieldCodesDropped)
{
    const SplitCase& c = GetParam();
    const auto args = DesktopExec::split(QString::fromUtf8(c.exec));
    ASSERT_EQ(args.has_value(), c.valid) << c.exec;
    if (c.valid) {
        EXPECT_EQ(*args, c.args) << c.exec;
    }
}

// %% stands for one percent sign, a field code inside an argument is cut out of it, and tokens
// such as @@u that are not field codes stay. Empty text splits to no arguments, and a quoted empty
// string is kept as an empty argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopExecSplit,
    ::testing::Values(
        SplitCase{"firefox %u", {"firefox"}},
        SplitCase{"/usr/bin/firefox-esr --new-window %U", {"/usr/bin/firefox-esr", "--new-window"}},
        SplitCase{"\"/opt/My Browser/browser\" -private %f",
                  {"/opt/My Browser/browser", "-private"}},
        SplitCase{"\"/opt/a \\\"b\\\"/run\" %F", {"/opt/a \"b\"/run"}},
        SplitCase{"\"/opt/cost\\$/run\" \"a\\\\b\"", {"/opt/cost$/run", "a\\b"}},
        SplitCase{"prog --rate=100%% %i %c %k", {"prog", "--rate=100%"}},
        SplitCase{"prog \"50%%\"", {"prog", "50%"}}, SplitCase{"prog --url=%u", {"prog", "--url="}},
        SplitCase{"  prog   a\tb  ", {"prog", "a", "b"}}, SplitCase{"prog \"\"", {"prog", ""}},
        SplitCase{"flatpak run org.mozilla.firefox @@u %u @@",
                  {"flatpak", "run", "org.mozilla.firefox", "@@u", "@@"}},
        SplitCase{"env MOZ_ENABLE_WAYLAND=1 firefox %u",
                  {"env", "MOZ_ENABLE_WAYLAND=1", "firefox"}},
        SplitCase{"", {}}, SplitCase{"\"/opt/unterminated %u", {}, false},
        SplitCase{"\"/opt/dangling\\", {}, false}));

TEST(DesktopExec, JoinedArgumentsSplitBackToThemselves)
{
    const QList<QStringList> cases = {
        {"/opt/tessa/bin/tessa"},
        {"env", "TESSA_HOME=/home/taro/My Settings", "/opt/tessa/bin/tessa"},
        {"env", "TESSA_HOME=/srv/a\"b$c`d\\e", "/opt/tes sa/tessa"},
        {"/opt/100%/tessa", "--x=%u", ""},
        {"/opt/設定/tessa", "a;b", "~user", "x#y", "(z)"},
        {"/opt/x=y/tessa", "--home=/home/taro/a\rb\tc\nd"},
    };
    for (const QStringList& args : cases) {
        const QString exec = DesktopExec::join(args);
        // The key's string escapes are resolved before the Exec rules apply.
        QString value;
        // Undoes the key's escapes: \n, \t and \r become control characters, and a backslash
        // before any other character keeps that character, so a doubled backslash turns into one.
        for (qsizetype i = 0; i < exec.size(); ++i) {
            if (exec.at(i) == '\\' && i + 1 < exec.size()) {
                const QChar n = exec.at(++i);
                value += n == 'n'   ? QChar('\n')
                         : n == 't' ? QChar('\t')
                         : n == 'r' ? QChar('\r')
                                    : n;
            } else {
                value += exec.at(i);
            }
        }
        EXPECT_EQ(DesktopExec::split(value), args) << exec.toStdString();
    }
}

TEST(DesktopExec, JoinQuotesOnlyWhatNeedsQuotes)
{
    EXPECT_EQ(DesktopExec::join({"/opt/tessa/tessa"}), "/opt/tessa/tessa");
    EXPECT_EQ(DesktopExec::join({"env", "TESSA_HOME=/home/taro/a b", "/opt/t"}),
              "env \"TESSA_HOME=/home/taro/a b\" /opt/t");
    // Quoting escapes the backslash, and the key's escapes double it again.
    EXPECT_EQ(DesktopExec::join({"/opt/a\\b"}), "\"/opt/a\\\\\\\\b\"");
    // The percent sign is doubled so it is not read as a field code, and on its own it needs no
    // quotes.
    EXPECT_EQ(DesktopExec::join({"/opt/50%"}), "/opt/50%%");
}

// An Exec value is a string value: no control character in it, and only line
// feed, tab and carriage return have escapes.
TEST(DesktopExec, CarriesOnlyWhatTheKeyCanHold)
{
    const struct {
        QStringList arguments;
        bool carried;
    } cases[] = {
        {{"/opt/tessa/tessa", "--home=/home/taro/設定 \"x\" $y"}, true},
        {{"/opt/x=y/tessa", "--home=/a\nb\tc\rd"}, true},
        {{"/opt/tessa", "--home=/a\vb"}, false},
        {{"/opt/tessa", "--home=/a\x1b[0m"}, false},
        {{"/opt/tessa", "--home=/a\x7f"}, false},
        {{"/opt/te\x01ssa"}, false},
    };
    // Newline, tab and carriage return have escapes and pass; vertical tab, escape, DEL and \x01
    // are control characters with none and cannot be carried.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopExec::canCarry(c.arguments), c.carried)
            << c.arguments.join(u'|').toStdString();
}

} // namespace
