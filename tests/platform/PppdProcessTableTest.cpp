/*
 * Tests two parsers of PppdProcessTable. entryOf finds the peer name that a pppd command line
 * dials. startTimeOf reads the start time from a /proc stat line.
 */
#include "platform/PppdProcessTable.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kPeers = QStringLiteral("/etc/ppp/peers");

struct CommandLine {
    const char* name;
    QList<QByteArray> args;
    const char* entry; // "" for none
};

class PppdEntryOf : public ::testing::TestWithParam<CommandLine> {};

TEST_P(PppdEntryOf, NamesThePeerItDials) {
    EXPECT_EQ(PppdProcessTable::entryOf(GetParam().args, kPeers),
              QString::fromUtf8(GetParam().entry));
}

// The peer comes from the first "call NAME", or from "file" naming a direct child of the peers
// folder once the path is cleaned. A name with a slash, "..", a control character or nothing at
// all gives no entry. So do files elsewhere, relative paths and an ipparam holding a
// NetworkManager object path, while any other ipparam keeps the call.
INSTANTIATE_TEST_SUITE_P(
    Table, PppdEntryOf,
    ::testing::Values(
        CommandLine{"Call", {"/usr/sbin/pppd", "call", "myisp"}, "myisp"},
        CommandLine{"CallAmongOptions", {"pppd", "nodetach", "call", "myisp", "debug"}, "myisp"},
        CommandLine{"CallJapanese", {"pppd", "call", "デモ回線"}, "デモ回線"},
        CommandLine{"FirstCallWins", {"pppd", "call", "a", "call", "b"}, "a"},
        CommandLine{"PeerFile", {"pppd", "file", "/etc/ppp/peers/isp2"}, "isp2"},
        CommandLine{"PeerFileUnclean", {"pppd", "file", "/etc/ppp//peers/./isp2"}, "isp2"},
        CommandLine{"FileOutsidePeers", {"pppd", "file", "/etc/ppp/options.ttyS0"}, ""},
        CommandLine{"FileInSubfolder", {"pppd", "file", "/etc/ppp/peers/sub/isp"}, ""},
        CommandLine{"FileEscapingPeers", {"pppd", "file", "/etc/ppp/peers/../isp"}, ""},
        CommandLine{"RelativeFile", {"pppd", "file", "peers/isp"}, ""},
        CommandLine{"CallWithSlash", {"pppd", "call", "../../etc/passwd"}, ""},
        CommandLine{"CallDotDot", {"pppd", "call", ".."}, ""},
        CommandLine{"CallControlCharacter", {"pppd", "call", "a\nb"}, ""},
        CommandLine{"CallWithoutName", {"pppd", "call"}, ""},
        CommandLine{"NoPeer", {"pppd", "/dev/ttyS0", "115200", "defaultroute"}, ""},
        CommandLine{"OnlyProgram", {"pppd"}, ""}, CommandLine{"Empty", {}, ""},
        CommandLine{"NetworkManager",
                    {"pppd", "call", "isp", "ipparam", "/org/freedesktop/NetworkManager/PPP/3"},
                    ""},
        CommandLine{"OwnIpparam", {"pppd", "call", "isp", "ipparam", "home"}, "isp"}),
    [](const ::testing::TestParamInfo<CommandLine>& info) { return info.param.name; });

// The name in parentheses may itself hold ") ", so fields are counted after the last ")"; the 22nd
// field, 987654, is the start time. Too few fields or "12x" there give no value, and the process's
// own stat line must parse.
TEST(PppdProcessTable, StartTimeIsCountedFromTheLastParenthesis) {
    EXPECT_EQ(PppdProcessTable::startTimeOf(
                  "77 (pp) d) (x) S 1 77 77 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 1 0 987654 1000 9"),
              987654u);
    EXPECT_FALSE(PppdProcessTable::startTimeOf("77 (pppd) S 1 2 3"));
    EXPECT_FALSE(PppdProcessTable::startTimeOf("garbage"));
    EXPECT_FALSE(PppdProcessTable::startTimeOf(
        "77 (pppd) S 1 77 77 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 1 0 12x 1000"));
    QFile self(QStringLiteral("/proc/self/stat"));
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    EXPECT_TRUE(PppdProcessTable::startTimeOf(self.readAll()));
}

} // namespace
