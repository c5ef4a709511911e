/*
 * Runs tessamove in a real X session on a virtual display, then runs Tessa on the folder it
 * produced. The test writes a Wine user.reg in which an old settings section sits between two
 * other keys, and starts tessamove with an environment that points at that prefix and at a private
 * home. It waits until the window shows text, checks the window's size and its two lines by
 * counting dark pixels, presses Return and checks that only the section has gone from the file. It
 * then starts Tessa on the same home, ends it with SIGTERM and checks the converted totals in
 * tsDef.ini.
 */
#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs a program on the given display and returns its standard output. It waits up to ten seconds,
// and whatever the program had written by then is returned, which may be empty.
QByteArray run(const QString& display, const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// Dark pixels (text) inside a rectangle of the window's picture.
int inkIn(const QImage& picture, const QRect& area)
{
    // Counts pixels whose gray value is below 100. Both loops also stop at the picture's edge, so
    // an area reaching past the picture counts only what exists, and a null picture from a failed
    // capture gives 0.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 100;
    }
    return ink;
}

// These are the keys before and after the old section. Once migrated, the file must equal these
// two constants joined byte for byte, so any edit here changes the expected result.
const QByteArray kWineBefore = "WINE REGISTRY Version 2\n"
                               ";; All keys relative to \\\\User\\\\S-1-5-21-1-2-3-1000\n\n"
                               "[Software\\\\Wine] 1700000000\n"
                               "\"Version\"=\"win98\"\n\n";
const QByteArray kWineAfter = "[Software\\\\Zeta] 1700000003\n"
                              "@=\"end\"\n";

} // namespace

// A person runs tessamove on a desktop, reads its two lines and presses
// Return for OK; then Tessa starts on the migrated folder and ends on SIGTERM.
TEST(MoveEndToEnd, MigratesOnAVirtualDisplayAndTessaKeepsTheTotals)
{
    // import is ImageMagick's, for the window's picture.
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, QStringLiteral("import")});
    VirtualDisplay display;
    // Without a display name nothing else can run, so the test stops here.
    ASSERT_FALSE(display.name().isEmpty());
    // The temporary home is TESSA_HOME for both tessamove and Tessa, and the Wine prefix lives
    // inside it.
    QTemporaryDir home;
    const QString prefix = home.filePath("prefix");
    QDir().mkpath(prefix);
    // The closing check date is today, so that Tessa has no closing to ask about.
    const QByteArray section =
        "[Software\\\\VB and VBA Program Settings\\\\vx3\\\\Tessa] 1700000001\n"
        "#time=1da0b0c0d0e0f01\n"
        "\"FormTop\"=\"1200\"\n\"FormLeft\"=\"3000\"\n\"Sum\"=\"10800000\"\n\"Count\"=\"12\"\n"
        "\"Cs_Mode\"=\"2\"\n\"Cs_TEL\"=\"1234\"\n\"Cs_PRB\"=\"560\"\n\"ODate\"=\"" +
        QDate::currentDate().toString("yyyy/MM/dd").toLatin1() + "\"\n\n";
    // The section carries Sum 10800000 ms, which becomes 03:00:00 past 1900/01/01, and Count 12,
    // Cs_Mode 2, Cs_TEL 1234 and Cs_PRB 560. These are the figures checked in tsDef.ini at the
    // end.
    E2eFiles::write(prefix + "/user.reg", kWineBefore + section + kWineAfter);
    const QString runtime = home.filePath(".runtime");
    QDir().mkpath(runtime);
    // A fresh folder that only its owner may use serves as XDG_RUNTIME_DIR. Lookups under that
    // variable then find only this test's files.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess move;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TESSA_HOME", home.path());
    env.insert("WINEPREFIX", prefix);
    env.insert("XDG_RUNTIME_DIR", runtime);
    // Removing this variable means nothing in the surrounding environment under this name reaches
    // tessamove, so the run depends only on the values set above.
    env.remove("TESSAMOVE_REG");
    move.setProcessEnvironment(env);
    move.start(QStringLiteral(TESSAMOVE_BINARY), {});
    ASSERT_TRUE(move.waitForStarted());

    // Wait for the window and for its two lines.
    const XdoTool xdo(display.name());
    QString id;
    QImage picture;
    waitUntil(
        [&] {
            // The title is matched whole, and the last window found is taken when several match.
            const QStringList ids = xdo.visible({"--name", "^移行終了$"});
            id = ids.isEmpty() ? QString() : ids.constLast();
            if (id.isEmpty())
                return false;
            // The window is captured as PNG through standard output. A failed capture leaves a
            // null picture with no ink, so the wait simply goes on.
            picture =
                QImage::fromData(run(display.name(), "import", {"-window", id, "png:-"}), "PNG");
            // The wait ends only once the second line's band has ink, because the window can
            // appear before its text is painted.
            return inkIn(picture, QRect(28, 36, 200, 16)) > 0;
        },
        20000, 200);
    // On failure this reports every visible window's name and what tessamove wrote to standard
    // error.
    ASSERT_FALSE(id.isEmpty()) << "no window; windows shown: "
                               << xdo.visible({"--name", ""}).join(' ').toStdString()
                               << "; tessamove said: " << move.readAllStandardError().data();
    picture.save("tessamove-e2e.png"); // for a person to look at
    EXPECT_EQ(picture.size(), QSize(275, 113));
    // Each line's band must hold more than 50 dark pixels to count as shown.
    EXPECT_GT(inkIn(picture, QRect(28, 16, 240, 16)), 50) << "first line not shown";
    EXPECT_GT(inkIn(picture, QRect(28, 36, 240, 16)), 50) << "second line not shown";

    // Focus comes first so that the Return key reaches this window and presses OK.
    ASSERT_TRUE(xdo.focus(id));
    ASSERT_TRUE(xdo.keys(id, {"Return"}));
    ASSERT_TRUE(move.waitForFinished(10000)) << "OK did not end the program";
    EXPECT_EQ(move.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(move.exitCode(), 0);
    // The old section is gone and both surrounding keys are unchanged.
    EXPECT_EQ(E2eFiles::read(prefix + "/user.reg"), kWineBefore + kWineAfter);

    const QString script = home.filePath("line.txt");
    E2eFiles::write(script, "entry A\n");
    // Tessa runs on the migrated home with a simulated line that reads this script file.
    TessaProcess tessa(home.path(), {"--dialup=sim:" + script});
    ASSERT_TRUE(tessa.waitUntilReady()) << tessa.stderrText().toStdString();
    // SIGTERM must end Tessa normally with exit code 0, and its settings are saved on the way out.
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0) << tessa.stderrText().toStdString();

    const QByteArray ini = E2eFiles::read(home.filePath("tsDef.ini"));
    // 10800000 ms appears as three hours past 1900/01/01 and Count 12 is kept. The lines end in
    // CRLF.
    EXPECT_TRUE(ini.contains("[CTIME]\r\nCount=12\r\nSum=1900/01/01 03:00:00\r\n")) << ini.data();
    EXPECT_TRUE(ini.contains("[CTEL]\r\nMode=2\r\n")) << ini.data();
    // Cs_TEL's 1234 is the last key of CTEL, directly before the CPRB heading, and Cs_Mode 2
    // appears as Mode in both sections.
    EXPECT_TRUE(ini.contains("\r\nSum=1234\r\n[CPRB]\r\nMode=2\r\n")) << ini.data();
    EXPECT_TRUE(ini.contains("\r\nSum=560\r\n")) << ini.data();
}
