#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using E2eFiles::read;
using E2eFiles::saved;
using E2eFiles::write;

// The real program on a scripted line: one connection is counted, logged and saved.
TEST(Line, AScriptedConnectionIsCountedLoggedAndSaved)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n"
               "[CTIME]\r\nCount=2\r\nSum=1900/01/01 01:00:00\r\n");
    write(home.filePath("line.txt"), "entry A\nentry B\nat 1 2 B\nat 2 8192 B\nat 5 gone B\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(E2eFiles::waitForContent(home.filePath("MyLog.log"), 20000));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(saved(ini, "CTIME", "Count"), "3");
    const QByteArray sum = saved(ini, "CTIME", "Sum");
    EXPECT_GE(sum, "1900/01/01 01:00:02") << sum.constData();
    EXPECT_LE(sum, "1900/01/01 01:00:08") << sum.constData(); // a slow tick ends it late
    EXPECT_EQ(read(home.filePath("MyLog.log")).count("\r\n"), 1);
}

TEST(Line, AnUnreadableScriptIsRefusedBeforeAnythingStarts)
{
    QTemporaryDir home;
    write(home.filePath("line.txt"), "entry A\nat soon 8192 A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 2);
    const QString err = QString::fromUtf8(tessa.stderrText());
    EXPECT_TRUE(err.contains(home.filePath("line.txt"))) << err.toStdString();
    EXPECT_TRUE(err.contains(":2")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("tsDef.ini")));
}

// Under a faked clock running twenty times fast: a call from about 22:58 to 23:05
// pays one day unit and two night units with the default charges. Start-up
// itself runs fast too; the clock starts at 22:55, so the call is still seen
// at 22:58 if start-up takes up to about fifteen seconds, as it can under the
// sanitizers on a loaded machine.
TEST(Line, TelephoneChargeAcrossTheStartOfTheNightBand)
{
    REQUIRE_TOOLS({RequiredTools::kFakeTime});
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n[CTEL]\r\nSum=100\r\n");
    write(home.filePath("line.txt"), "entry A\nat 180 8192 A\nat 600 gone A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"LD_PRELOAD=" + RequiredTools::kFakeTime,
                        "FAKETIME=@2026-12-12 22:55:00 x20", "FAKETIME_NO_CACHE=1"});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(E2eFiles::waitForContent(home.filePath("MyLog.log"), 60000));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(saved(ini, "CTEL", "Sum"), "130");
    const QByteArray log = read(home.filePath("MyLog.log"));
    EXPECT_TRUE(log.contains("開始[ 2026/12/12 22:5")) << log.constData();
    EXPECT_TRUE(log.contains("終了[ 2026/12/12 23:0")) << log.constData();
}
