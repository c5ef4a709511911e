#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

// Across a month end under a faked clock, the telephone closing is answered Yes
// and the provider closing No, by keyboard. The call ends well before midnight
// however long the start takes (up to about five seconds here).
TEST(Closing, MonthEndAnsweredByKeyboardOnAVirtualDisplay)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"),
                    "[DEF]\r\nSplash=True\r\n[FOPT]\r\nMnthLog=True\r\n"
                    "[CTIME]\r\nCount=4\r\nSum=1900/01/01 02:00:00\r\n[CTEL]\r\nSum=250\r\n"
                    "[CPRB]\r\nSum=40\r\n[CLOG]\r\nODate=2026/11/30\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\nat 10 8192 A\nat 40 gone A\n");

    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(),
                        "LD_PRELOAD=" + RequiredTools::kFakeTime,
                        "FAKETIME=@2026-11-30 23:57:00 x20", "FAKETIME_NO_CACHE=1"});
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    ASSERT_TRUE(xdo.answer("Tessa", "Return")) << "no telephone closing question";
    ASSERT_TRUE(xdo.answer("Tessa", "Escape")) << "no provider closing question";
    ASSERT_TRUE(xdo.answer("Tessa", "Return")) << "no notice that nothing was reset";
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());

    const QString history = QString::fromUtf8(E2eFiles::read(home.filePath("MnLog.ini")));
    EXPECT_TRUE(history.startsWith("[202611]\r\n")) << history.toStdString();
    // The call just before midnight added its units to the 250 yen of the month.
    const qsizetype at = history.indexOf(QString::fromUtf8("電話料金="));
    ASSERT_GE(at, 0) << history.toStdString();
    EXPECT_GT(history.mid(at + 5).section('\r', 0, 0).toInt(), 250) << history.toStdString();
    EXPECT_TRUE(history.contains(QString::fromUtf8("回数=5\r\n"))) << history.toStdString();
    EXPECT_FALSE(history.contains(QString::fromUtf8("プロバイダ料金"))) << history.toStdString();
    const QByteArray ini = E2eFiles::read(home.filePath("tsDef.ini"));
    EXPECT_TRUE(ini.contains("[CTEL]\r\nSum=0\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("[CPRB]\r\nSum=40\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("[CTIME]\r\nCount=0\r\nSum=1900/01/01 00:00:00\r\n"))
        << ini.constData();
}

namespace {

// Whether a box of the program is up, within the time given.
bool boxShown(const XdoTool& xdo, int timeoutMs)
{
    return waitUntil([&] { return !xdo.visible({"--name", "^Tessa$"}).isEmpty(); }, timeoutMs, 100);
}

// Both runs below start on the same faked day (the clock runs on from there),
// so that a run across midnight or a month end sees the same closing due.
const QDate kToday(2026, 3, 16);
const QString kFakeToday = QStringLiteral("FAKETIME=@2026-03-16 10:00:00");

// The settings of a run whose monthly closing is due (the last check was on
// the first of the month before this one) and that logs its connections.
QByteArray closingDue(const QByteArray& more)
{
    const QDate lastMonth = kToday.addMonths(-1);
    return "[FOPT]\r\nMnthLog=True\r\nLog=True\r\n[CLOG]\r\nODate=" +
           QDate(lastMonth.year(), lastMonth.month(), 1).toString("yyyy/MM/dd").toLatin1() +
           "\r\n" + more;
}

QStringList onDisplay(const QString& display)
{
    return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, "LD_PRELOAD=" + RequiredTools::kFakeTime,
            kFakeToday, "FAKETIME_NO_CACHE=1"};
}

} // namespace

// The splash is on (the default) and the closing question opens while it is
// up; the splash then closes itself as it always does. The question lives on
// and is answered by keyboard, and the program ends normally.
TEST(Closing, TheQuestionOutlivesTheSplashAtAStart)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"), closingDue("[CTEL]\r\nSum=250\r\n"));
    TessaProcess tessa(home.path(), {"--demo"}, onDisplay(display.name()));
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    ASSERT_TRUE(boxShown(xdo, 20000)) << "no closing question";
    // The splash: the program's window of its size.
    QString splash;
    waitUntil(
        [&] {
            for (const QString& id : xdo.visible({"--class", "tessa"}))
                if (xdo.size(id) == QSize(276, 110))
                    splash = id;
            return !splash.isEmpty();
        },
        5000);
    ASSERT_FALSE(splash.isEmpty()) << "no splash";
    ASSERT_TRUE(xdo.waitUntilGone(splash, 15000)) << "the splash did not close itself";
    ASSERT_TRUE(xdo.answer("Tessa", "Return", 0)) << "telephone closing question gone";
    ASSERT_TRUE(xdo.answer("Tessa", "Return")) << "no provider closing question";
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitStatus(), QProcess::NormalExit) << tessa.stderrText().constData();
    EXPECT_EQ(tessa.exitCode(), 0);
    const QDate lastMonth = kToday.addMonths(-1);
    const QString history = QString::fromUtf8(E2eFiles::read(home.filePath("MnLog.ini")));
    EXPECT_TRUE(history.startsWith('[' + lastMonth.toString("yyyyMM") + "]\r\n"))
        << history.toStdString();
    EXPECT_TRUE(history.contains(QString::fromUtf8("電話料金=250\r\n"))) << history.toStdString();
    const QByteArray ini = E2eFiles::read(home.filePath("tsDef.ini"));
    EXPECT_TRUE(ini.contains("ODate=" + kToday.toString("yyyy/MM/dd").toLatin1()))
        << ini.constData();
}

// Nobody answers the closing question at a start. Behind it the line is
// watched: two connections come and go and both are counted and logged. The
// program is then ended by a termination signal: the unanswered closing stays
// due and is asked again at the next start.
TEST(Closing, WatchingGoesOnBehindAnUnansweredQuestionThatStaysDue)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    const QByteArray stored = closingDue("[DEF]\r\nSplash=True\r\n[CTIME]\r\nCount=4\r\n"
                                         "Sum=1900/01/01 02:00:00\r\n[CTEL]\r\nSum=250\r\n");
    E2eFiles::write(home.filePath("tsDef.ini"), stored);
    const QString script = home.filePath("line.txt");
    E2eFiles::write(script, "entry A\nat 3 8192 A\nat 6 gone A\nat 8 8192 A\nat 11 gone A\n");
    const QString log = home.filePath("MyLog.log");
    {
        TessaProcess tessa(home.path(), {"--dialup=sim:" + script}, onDisplay(display.name()));
        ASSERT_TRUE(tessa.waitUntilReady());
        const XdoTool xdo(display.name());
        ASSERT_TRUE(boxShown(xdo, 20000)) << "no closing question";
        waitUntil([&] { return E2eFiles::read(log).count("\r\n") >= 2; }, 25000, 200);
        EXPECT_TRUE(boxShown(xdo, 0)) << "the question was answered by itself";
        tessa.signal(SIGTERM);
        ASSERT_TRUE(tessa.waitForExit());
        EXPECT_EQ(tessa.exitCode(), 0);
    }
    EXPECT_EQ(E2eFiles::read(log).count("\r\n"), 2) << E2eFiles::read(log).constData();
    const QByteArray ini = E2eFiles::read(home.filePath("tsDef.ini"));
    EXPECT_TRUE(ini.contains("Count=6\r\n")) << ini.constData();
    const QByteArray lastCheck = stored.mid(stored.indexOf("ODate=") + 6, 10);
    EXPECT_TRUE(ini.contains("ODate=" + lastCheck)) << ini.constData();
    EXPECT_TRUE(ini.contains("CLOSEDtf=False")) << ini.constData();
    EXPECT_FALSE(QFile::exists(home.filePath("MnLog.ini")));

    TessaProcess again(home.path(), {"--dialup=sim:" + script}, onDisplay(display.name()));
    ASSERT_TRUE(again.waitUntilReady());
    EXPECT_TRUE(XdoTool(display.name()).answer("Tessa", "Escape"))
        << "the closing is not asked again";
    again.signal(SIGTERM);
    ASSERT_TRUE(again.waitForExit());
}
