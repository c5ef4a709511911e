/*
 * Checks PppdProcessTable's readers of a process's proc files and the rule for which pppd
 * processes it reports. entryOf takes the peer name from a command line, and startTimeOf and
 * ownerOf read fields from stat and status text. scan and probe run over a proc folder the test
 * writes. They count a pppd only when it runs as the given user or as root, or when a pid file
 * owned by root names its pid. The pid files come from a PppdPidFiles object passed in, so the
 * answer rests on both folders.
 */
#include "platform/dialup/pppd/PppdProcessTable.h"

#include "platform/dialup/pppd/PppdPidFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The folder that "file" arguments are measured against: only a name directly inside it gives an
// entry.
const QString kPeers = QStringLiteral("/etc/ppp/peers");

struct CommandLine {
    const char* name;
    QList<QByteArray> args;
    const char* entry; // "" for none
};

class PppdEntryOf : public ::testing::TestWithParam<CommandLine> {};

TEST_P(PppdEntryOf, NamesThePeerItDials)
{
    // The expected name goes through fromUtf8 so that non-ASCII peer names compare as text.
    EXPECT_EQ(PppdProcessTable::entryOf(GetParam().args, kPeers),
              QString::fromUtf8(GetParam().entry));
}

// "call NAME" gives NAME unless it holds a slash, is "..", has a control character or is missing,
// and the first call wins. "file PATH" gives the last component only when the cleaned absolute
// path lies directly in kPeers, so /etc/ppp//peers/./isp2 gives isp2. An ipparam holding the
// NetworkManager object path gives no entry even with a call.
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

TEST(PppdProcessTable, StartTimeIsCountedFromTheLastParenthesis)
{
    // The name in parentheses may itself hold ") (", so fields are counted from the last ')'. Here
    // S is field 3 and 987654 is field 22, the start time.
    EXPECT_EQ(PppdProcessTable::startTimeOf(
                  "77 (pp) d) (x) S 1 77 77 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 1 0 987654 1000 9"),
              987654u);
    // Too few fields, no parentheses, or a non-numeric field 22 each give nothing.
    EXPECT_FALSE(PppdProcessTable::startTimeOf("77 (pppd) S 1 2 3"));
    EXPECT_FALSE(PppdProcessTable::startTimeOf("garbage"));
    EXPECT_FALSE(PppdProcessTable::startTimeOf(
        "77 (pppd) S 1 77 77 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 1 0 12x 1000"));
    // The running kernel's own stat line must parse too.
    QFile self(QStringLiteral("/proc/self/stat"));
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    EXPECT_TRUE(PppdProcessTable::startTimeOf(self.readAll()));
}

TEST(PppdProcessTable, OwnerIsTheRealUserIdOfTheStatus)
{
    // The first number after "Uid:" is the real user id: 1000 here, not the zeros after it. A
    // missing line, non-digits, or 99999999999, past 32 bits, give nothing.
    EXPECT_EQ(PppdProcessTable::ownerOf("Name:\tpppd\nUid:\t1000\t0\t0\t0\nGid:\t30\n"), 1000u);
    EXPECT_EQ(PppdProcessTable::ownerOf("Uid:\t0\t0\t0\t0\n"), 0u);
    EXPECT_FALSE(PppdProcessTable::ownerOf("Name:\tpppd\nGid:\t30\n"));
    EXPECT_FALSE(PppdProcessTable::ownerOf("Uid:\tme\n"));
    EXPECT_FALSE(PppdProcessTable::ownerOf("Uid:\t99999999999\n"));
    EXPECT_FALSE(PppdProcessTable::ownerOf(""));
}

// Who runs the pppd, and whether a pid file of root names it.
struct Runner {
    const char* name;
    int uid; // -1: no status file
    bool pidFile;
    // Whether the pid file is taken as root's, which is done by passing the test's own uid as
    // root's.
    bool pidFileOfRoot;
    bool counted;
};

class PppdRunners : public ::testing::TestWithParam<Runner> {};

// kUser is the user the table is built for. kStranger is neither that user nor root.
constexpr int kUser = 1000;
constexpr int kStranger = 1001;

TEST_P(PppdRunners, OnlyTheUserRootAndWhatRootVouchesForCount)
{
    QTemporaryDir root;
    const QString proc = root.filePath("proc");
    const QString run = root.filePath("run");
    const QString dir = proc + QStringLiteral("/4321");
    QDir().mkpath(dir);
    QDir().mkpath(run);
    const auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(dir + "/comm", "pppd\n");
    // Arguments in cmdline are NUL-separated, so the length 12 keeps the three NULs that a C
    // string would cut.
    write(dir + "/cmdline", QByteArray("pppd\0call\0A\0", 12));
    write(dir + "/stat", "4321 (pppd) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 777 1000 200\n");
    // A uid of -1 leaves no status file, so ownerOf has nothing to read.
    if (GetParam().uid >= 0)
        write(dir + "/status",
              "Name:\tpppd\nUid:\t" + QByteArray::number(GetParam().uid) + "\t0\t0\t0\n");
    if (GetParam().pidFile)
        write(run + "/ppp0.pid", "4321\n");
    // The files the test writes are its user's; that user stands for root when
    // the pid file is root's, and someone else is root when it is not.
    const std::uint32_t self = ::geteuid();
    const PppdPidFiles pidFiles({run}, GetParam().pidFileOfRoot ? self : self + 1);
    const PppdProcessTable table(proc, "/etc/ppp/peers", pidFiles, kUser);
    // scan and probe must agree on whether pid 4321 counts.
    EXPECT_EQ(table.scan().size(), GetParam().counted ? 1u : 0u);
    EXPECT_EQ(table.probe(4321).has_value(), GetParam().counted);
}

// A stranger's own pid file does not help, but a root-owned pid file counts even when the owner is
// unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, PppdRunners,
    ::testing::Values(Runner{"TheUser", kUser, false, false, true},
                      Runner{"Root", 0, false, false, true},
                      Runner{"Stranger", kStranger, false, false, false},
                      Runner{"StrangerWithItsOwnPidFile", kStranger, true, false, false},
                      Runner{"StrangerVouchedForByRoot", kStranger, true, true, true},
                      Runner{"OwnerUnknown", -1, false, false, false},
                      Runner{"OwnerUnknownVouchedForByRoot", -1, true, true, true}),
    [](const ::testing::TestParamInfo<Runner>& info) { return info.param.name; });

} // namespace
