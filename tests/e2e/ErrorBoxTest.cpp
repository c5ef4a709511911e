#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

// The connection log's path is a folder, so every line fails. The "Err:" box
// of the first failure stays open and unanswered; behind it the line is still
// watched: four connections are counted, and the later failures are noted on
// standard error instead of raising a second box.
TEST(ErrorBox, FourConnectionsAreCountedBehindAnOpenLogErrorBox)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkdir("taken.log"));
    const QString ini = home.filePath("tsDef.ini");
    E2eFiles::write(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\nLogFN=" +
                             home.filePath("taken.log").toUtf8() + "\r\n[CTIME]\r\nCount=0\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\n"
                                               "at 1 8192 A\nat 2 gone A\n"
                                               "at 3 8192 A\nat 4 gone A\n"
                                               "at 5 8192 A\nat 6 gone A\n"
                                               "at 7 8192 A\nat 8 gone A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    ASSERT_FALSE(xdo.waitForWindow({"--name", "^Tessa$"}, 20000).isEmpty()) << "no Err: box";
    // The three later failures are noted, not raised.
    EXPECT_TRUE(tessa.waitForStderr("Err:", 30000, 3)) << tessa.stderrText().constData();
    EXPECT_EQ(xdo.visible({"--name", "^Tessa$"}).size(), 1);
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(E2eFiles::saved(ini, "CTIME", "Count"), "4") << tessa.stderrText().constData();
}
