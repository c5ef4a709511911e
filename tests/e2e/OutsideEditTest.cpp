#include "support/E2eFiles.h"
#include "support/TessaProcess.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using E2eFiles::read;
using E2eFiles::saved;

// Between two connections another program edits the settings file: it sets
// two keys Tessa does not change in this run (LimitDBL, BwAdd) and one Tessa
// counts (Count). At the end Tessa writes its count over the other program's
// and says so; the other two keep the other program's values.
TEST(OutsideEdit, AnEditBetweenTwoConnectionsIsKeptExceptWhereTessaChangedTheKey)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    const QString log = home.filePath("MyLog.log");
    E2eFiles::write(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n"
                         "[CTIME]\r\nCount=2\r\nLimitDBL=15\r\n"
                         "[ShellEXEC]\r\nBwAdd=http://mine.example/\r\n");
    E2eFiles::write(home.filePath("line.txt"),
                    "entry A\nat 1 8192 A\nat 2 gone A\nat 6 8192 A\nat 7 gone A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(waitUntil([&] { return read(log).count("\r\n") == 1; }, 20000));
    QByteArray edited = read(ini);
    edited.replace("Count=2\r\n", "Count=50\r\n")
        .replace("LimitDBL=15\r\n", "LimitDBL=20\r\n")
        .replace("BwAdd=http://mine.example/", "BwAdd=http://other.example/");
    E2eFiles::write(ini, edited);
    ASSERT_EQ(read(log).count("\r\n"), 1) << "the edit came too late";
    ASSERT_TRUE(waitUntil([&] { return read(log).count("\r\n") == 2; }, 20000));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(saved(ini, "CTIME", "Count"), "4");
    EXPECT_EQ(saved(ini, "CTIME", "LimitDBL"), "20");
    EXPECT_EQ(saved(ini, "ShellEXEC", "BwAdd"), "http://other.example/");
    const QByteArray err = tessa.stderrText();
    EXPECT_TRUE(err.contains("[CTIME] Count")) << err.constData();
    EXPECT_FALSE(err.contains("LimitDBL")) << err.constData();
    EXPECT_FALSE(err.contains("BwAdd")) << err.constData();
}
