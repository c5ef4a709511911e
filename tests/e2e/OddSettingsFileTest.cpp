// The real program with something other than a regular file in the place of
// its settings file: it starts without blocking, says at once that the
// settings cannot be saved, ends on SIGTERM and leaves the thing as it was.
#include "support/E2eFiles.h"
#include "support/TessaProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

struct OddCase {
    const char* what;
    const char* reason;
};

class OddSettingsFile : public ::testing::TestWithParam<OddCase> {};

void make(const QString& ini, const char* what)
{
    if (QByteArray(what) == "fifo")
        ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    else if (QByteArray(what) == "zero")
        ASSERT_TRUE(QFile::link("/dev/zero", ini));
    else
        ASSERT_TRUE(QDir().mkdir(ini));
}

} // namespace

TEST_P(OddSettingsFile, StartsSaysSoEndsAndKeepsIt)
{
    const OddCase c = GetParam();
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    make(ini, c.what);
    const QString script = home.filePath("line.txt");
    E2eFiles::write(script, "entry A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + script});
    ASSERT_TRUE(tessa.waitUntilReady());
    // It says so at once, while it starts.
    const QByteArray said =
        "tessa: the settings cannot be saved to " + QFile::encodeName(ini) + ": " + c.reason;
    EXPECT_TRUE(tessa.waitForStderr(said, 10000)) << tessa.stderrText().toStdString();
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit(10000)) << c.what << " blocked the program";
    EXPECT_EQ(tessa.exitCode(), 0);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &st), 0);
    const QByteArray what(c.what);
    EXPECT_TRUE(what == "fifo"   ? S_ISFIFO(st.st_mode)
                : what == "zero" ? S_ISLNK(st.st_mode)
                                 : S_ISDIR(st.st_mode));
    EXPECT_TRUE(QDir(home.path()).entryList({"tsDef.ini.*"}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddSettingsFile,
                         ::testing::Values(OddCase{"fifo", "not a regular file"},
                                           OddCase{"zero", "not a regular file"},
                                           OddCase{"folder", "Is a directory"}),
                         [](const auto& info) { return std::string(info.param.what); });
