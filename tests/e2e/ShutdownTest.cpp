/*
 * Runs tessa on a prepared settings file and checks each way it can end. SIGTERM, SIGINT and
 * SIGHUP give a normal exit 0, with the file saved and no tsDef.ini.* file left beside it. SIGKILL
 * leaves the file that the last normal end wrote, and SIGKILL sent during a save leaves a file
 * that is either old or whole. A second start hands over to the first and ends without saving.
 */
#include "support/E2eFiles.h"
#include "support/TessaProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using E2eFiles::read;
using E2eFiles::write;

// The later checks expect to find these keys again, verbatim and in this order, in the saved file.
const QByteArray kPrepared = "[DEF]\r\nSplash=True\r\nUserDEF=False\r\n"
                             "[FOPT]\r\nGetIP=True\r\n"
                             "[CTIME]\r\nCount=3\r\nSum=1900/01/02 06:00:00\r\n";

} // namespace

class ShutdownSignal : public ::testing::TestWithParam<int> {};

TEST_P(ShutdownSignal, EndsNormallyAndSavesEverything)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, kPrepared);
    TessaProcess tessa(home.path());
    ASSERT_TRUE(tessa.waitUntilReady()) << tessa.stderrText().toStdString();
    tessa.signal(GetParam());
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessa.exitCode(), 0);

    const QByteArray saved = read(ini);
    EXPECT_TRUE(saved.startsWith("[DEF]\r\nSplash=True\r\nUserDEF=False\r\n"));
    // Keys absent from kPrepared come back with their defaults, for example FormTop=0.
    EXPECT_TRUE(saved.contains("\r\nFormTop=0\r\nFormLeft=0\r\nConnect=-1\r\nNow="));
    EXPECT_TRUE(saved.contains("[FOPT]\r\nGetIP=True\r\nLog=False\r\nLogFN=" +
                               QFile::encodeName(home.path()) + "/MyLog.log\r\n"));
    EXPECT_TRUE(saved.contains("[CTIME]\r\nCount=3\r\nSum=1900/01/02 06:00:00\r\nLimitDBL=15\r\n"));
    EXPECT_TRUE(saved.contains("[EFRM]\r\nStart=False\r\nAutoE=False\r\nRest=False\r\n"));
    EXPECT_TRUE(QDir(home.path()).entryList({"tsDef.ini.*"}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(Shutdown, AKilledRunLeavesTheFileOfThePreviousEnd)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, kPrepared);
    {
        TessaProcess first(home.path());
        ASSERT_TRUE(first.waitUntilReady());
        first.signal(SIGTERM);
        ASSERT_TRUE(first.waitForExit());
    }
    const QByteArray afterNormalEnd = read(ini);
    TessaProcess second(home.path());
    ASSERT_TRUE(second.waitUntilReady());
    // SIGKILL cannot be caught, so the second run cannot save, and the file must still hold the
    // first run's bytes.
    second.signal(SIGKILL);
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(read(ini), afterNormalEnd);
}

TEST(Shutdown, KilledWhileSavingTheFileIsEitherOldOrComplete)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    // SIGKILL follows SIGTERM after 0 to 10000 µs, so that it lands at different moments of the
    // save; each round starts again from kPrepared.
    for (int delayUs : {0, 200, 1000, 3000, 10000}) {
        write(ini, kPrepared);
        TessaProcess tessa(home.path());
        ASSERT_TRUE(tessa.waitUntilReady());
        tessa.signal(SIGTERM);
        ::usleep(static_cast<useconds_t>(delayUs));
        tessa.signal(SIGKILL);
        ASSERT_TRUE(tessa.waitForExit());
        const QByteArray now = read(ini);
        // The file must start and end cleanly and keep the prepared lines, whether it is the old
        // file or the newly written one.
        EXPECT_TRUE(now.startsWith("[DEF]\r\nSplash=True\r\nUserDEF=False\r\n")) << delayUs;
        EXPECT_TRUE(now.endsWith("\r\n")) << delayUs;
        EXPECT_TRUE(now.contains("[CTIME]\r\nCount=3\r\nSum=1900/01/02 06:00:00\r\n")) << delayUs;
    }
}

TEST(Shutdown, ASecondStartHandsOverAndEndsWithoutSaving)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, kPrepared);
    TessaProcess first(home.path());
    ASSERT_TRUE(first.waitUntilReady());
    TessaProcess second(home.path());
    // There is no waitUntilReady here, because the second start is expected to hand over and exit
    // by itself.
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(read(ini), kPrepared); // neither has saved yet
    first.signal(SIGTERM);
    ASSERT_TRUE(first.waitForExit());
    EXPECT_EQ(first.exitCode(), 0);
    // Only the first run's save on SIGTERM changes the file.
    EXPECT_NE(read(ini), kPrepared);
}
