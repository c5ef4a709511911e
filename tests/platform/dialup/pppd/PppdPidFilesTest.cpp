/*
 * Checks how pppd pid files are read. parse turns one file's name and bytes into a pid and an
 * interface name, or nothing. A PppdPidFiles object built over a list of folders gathers the valid
 * files into a map from pid to interface and, given an owner id taken as root's, into the set of
 * pids vouched for. The table pins the accepted names, which are unit files like ppp0.pid and link
 * files like ppp-isp.pid, and the pid range. The folder tests pin precedence, the skipping of
 * missing folders and FIFOs, and the ownership rule.
 */
#include "platform/dialup/pppd/PppdPidFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One parse case: the file's name and bytes, whether a record is expected, and the pid and
// interface it should carry.
struct PidFile {
    const char* name;
    QByteArray fileName;
    QByteArray contents;
    bool valid;
    std::uint32_t pid;
    QByteArray interfaceName;
};

class PppdPidFileParse : public ::testing::TestWithParam<PidFile> {};

TEST_P(PppdPidFileParse, ReadsThePidAndTheInterface)
{
    // The name goes in apart from the contents because a unit file's interface comes from its name
    // (ppp12.pid gives ppp12), while a link file's comes from its second line.
    const std::optional<PppdPidFiles::Record> record =
        PppdPidFiles::parse(GetParam().fileName, GetParam().contents);
    ASSERT_EQ(record.has_value(), GetParam().valid);
    if (record) {
        EXPECT_EQ(record->pid, GetParam().pid);
        EXPECT_EQ(record->interfaceName, GetParam().interfaceName);
    }
}

// A bad interface line (a path, a 17-character name, a blank) keeps the record without an
// interface. A bad pid (non-digits, a sign, zero, or 2147483648, one past the largest signed
// 32-bit value) or a name of neither form rejects the file.
INSTANTIATE_TEST_SUITE_P(
    Table, PppdPidFileParse,
    ::testing::Values(
        PidFile{"Unit", "ppp0.pid", "1234\n", true, 1234, "ppp0"},
        PidFile{"UnitNoNewline", "ppp12.pid", "77", true, 77, "ppp12"},
        PidFile{"LinkBeforeConnect", "ppp-isp.pid", "1234\n", true, 1234, ""},
        PidFile{"LinkConnected", "ppp-isp.pid", "1234\nppp3\n", true, 1234, "ppp3"},
        PidFile{"LinkCrLf", "ppp-isp.pid", "1234\r\nppp3\r\n", true, 1234, "ppp3"},
        PidFile{"LinkBadInterface", "ppp-isp.pid", "1234\n../../etc\n", true, 1234, ""},
        PidFile{"LinkLongInterface", "ppp-isp.pid", "1234\nppp0123456789abcd\n", true, 1234, ""},
        PidFile{"LinkInterfaceWithBlank", "ppp-isp.pid", "1234\nppp 0\n", true, 1234, ""},
        PidFile{"NotANumber", "ppp0.pid", "12a4\n", false, 0, ""},
        PidFile{"Negative", "ppp0.pid", "-5\n", false, 0, ""},
        PidFile{"Zero", "ppp0.pid", "0\n", false, 0, ""},
        PidFile{"TooLarge", "ppp0.pid", "2147483648\n", false, 0, ""},
        PidFile{"Empty", "ppp0.pid", "", false, 0, ""},
        PidFile{"OtherDaemon", "sshd.pid", "1234\n", false, 0, ""},
        PidFile{"LongUnitName", "ppp0123456789abcd.pid", "1234\n", false, 0, ""}),
    [](const ::testing::TestParamInfo<PidFile>& info) { return info.param.name; });

// An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
// failed open.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

TEST(PppdPidFiles, ReadsEveryRunFolderAndIsNotHeldUpByAFifo)
{
    QTemporaryDir root;
    const QString first = root.filePath(QStringLiteral("run"));
    const QString second = root.filePath(QStringLiteral("run/pppd"));
    QDir().mkpath(second);
    writeFile(first + QStringLiteral("/ppp0.pid"), "100\n");
    writeFile(first + QStringLiteral("/ppp-isp.pid"), "200\n");
    writeFile(first + QStringLiteral("/ppp-other.pid"), "100\nppp9\n"); // sorts first: wins
    writeFile(second + QStringLiteral("/ppp-late.pid"), "300\nppp1\n");
    writeFile(second + QStringLiteral("/ppp2.pid"), "100\n"); // later folder: loses
    writeFile(first + QStringLiteral("/unrelated.pid"), "400\n");
    // Opening a FIFO for reading blocks until a writer comes, so reaching the check shows that
    // this file is passed over.
    ASSERT_EQ(::mkfifo(QFile::encodeName(first + QStringLiteral("/ppp5.pid")).constData(), 0600),
              0);

    const PppdPidFiles files({first, second, root.filePath(QStringLiteral("missing"))});
    // Pid 200's link file has no interface line, so pid 200 is absent. unrelated.pid has no pppd
    // name, so it is skipped.
    const std::map<std::uint32_t, QByteArray> expected{{100, "ppp9"}, {300, "ppp1"}};
    EXPECT_EQ(files.interfaces(), expected);
}

// Only pid files of root vouch for a process, with or without an interface line.
TEST(PppdPidFiles, RootsFilesVouchForTheirProcesses)
{
    QTemporaryDir root;
    const QString run = root.filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    writeFile(run + QStringLiteral("/ppp0.pid"), "100\n");
    writeFile(run + QStringLiteral("/ppp-isp.pid"), "200\n");
    writeFile(run + QStringLiteral("/ppp-bad.pid"), "x\n");
    // The test's files stand for root's when their owner is taken as root.
    const std::uint32_t self = ::geteuid();
    // With the test's own uid as root's, the files count except the unreadable ppp-bad.pid, which
    // leaves 100 and 200. With any other uid, none counts.
    EXPECT_EQ(PppdPidFiles({run}, self).vouchedFor(), (std::set<std::uint32_t>{100, 200}));
    EXPECT_TRUE(PppdPidFiles({run}, self + 1).vouchedFor().empty());
}

} // namespace
