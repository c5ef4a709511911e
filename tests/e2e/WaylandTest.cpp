#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/Weston.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using E2eFiles::saved;
using E2eFiles::write;

namespace {

const QString kWaylandPlugin =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so");
const QStringList kWestonTools{QStringLiteral("weston"), QStringLiteral("weston-debug"),
                               QStringLiteral("weston-screenshooter"), kWaylandPlugin};

// Both views at 111, 222 pixels; one connection of two seconds on the line.
const QByteArray kSettings = "[DEF]\r\nSplash=True\r\nFormTop=1665\r\nFormLeft=3330\r\n"
                             "eFormTop=1665\r\neFormLeft=3330\r\n[FOPT]\r\nLog=True\r\n";
const QByteArray kLine = "entry A\nat 1 8192 A\nat 3 gone A\n";

// The variables of a desktop session that would choose for the program.
const QStringList kNoChoice{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("XDG_SESSION_TYPE")};

// The environment of a native run on the compositor. Qt's Wayland plug-in
// loads Mesa's EGL driver for OpenGL windows, which this program (drawn by
// the raster engine into shared memory) never has, and Mesa unloads it again
// before the leak check at exit: what the driver leaves then shows as an
// unknown module, which no suppression by name can match. Leak-checked runs
// name no buffer integration there is (Qt says so once and goes on with
// shared memory), so the driver never loads.
QStringList nativeRun(const Weston& weston)
{
    QStringList env = kNoChoice + QStringList{"DISPLAY", "WAYLAND_DISPLAY=" + weston.socket()};
#ifdef TESSA_LEAK_CHECK
    env << QStringLiteral("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none");
#endif
    return env;
}

// Where TESSA_SCREENSHOTS names a folder, the test leaves its picture there.
void keepScreenshot(const Weston& weston, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(weston.screenshot(QDir(folder).filePath(name))) << name.toStdString();
    }
}

void expectSavedPositionsKept(const QString& ini)
{
    for (const char* key : {"FormTop", "eFormTop"})
        EXPECT_EQ(saved(ini, "DEF", key), "1665") << key;
    for (const char* key : {"FormLeft", "eFormLeft"})
        EXPECT_EQ(saved(ini, "DEF", key), "3330") << key;
}

} // namespace

// A Wayland-only session: the program runs natively, says once what it cannot
// do there, shows its view, counts a connection and keeps the saved places.
TEST(Wayland, NativeRunCountsAndKeepsTheSavedPlaces)
{
    REQUIRE_TOOLS(kWestonTools);
    Weston weston;
    ASSERT_FALSE(weston.socket().isEmpty()) << "weston did not start";
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, kSettings);
    write(home.filePath("line.txt"), kLine);
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       nativeRun(weston));
    ASSERT_TRUE(tessa.waitUntilReady()) << tessa.stderrText().toStdString();

    EXPECT_TRUE(waitUntil([&] { return weston.topLevelPosition(tessa.pid()) != QPoint(-1, -1); },
                          10000, 100))
        << weston.sceneGraph().toStdString();
    ASSERT_TRUE(E2eFiles::waitForContent(home.filePath("MyLog.log"), 20000));
    keepScreenshot(weston, QStringLiteral("wayland-native.png"));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0) << tessa.stderrText().toStdString();
    EXPECT_EQ(saved(ini, "CTIME", "Count"), "1");
    expectSavedPositionsKept(ini);
    EXPECT_EQ(saved(ini, "DEF", "Connect"), "0");
    EXPECT_EQ(tessa.stderrText().count("on Wayland"), 1) << tessa.stderrText().toStdString();
}

// Wayland with XWayland and no platform chosen: the program runs on X, where
// it places its view at the saved place.
TEST(Wayland, WithXWaylandTheProgramRunsOnXAndAsksForItsSavedPlace)
{
    REQUIRE_TOOLS(kWestonTools + QStringList{QStringLiteral("Xwayland"), QStringLiteral("xprop"),
                                             RequiredTools::kXdotool});
    Weston weston(true);
    ASSERT_FALSE(weston.socket().isEmpty()) << "weston did not start";
    const QString display = weston.xDisplay();
    ASSERT_FALSE(display.isEmpty()) << "weston's XWayland did not start";
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    write(ini, kSettings);
    write(home.filePath("line.txt"), kLine);
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       kNoChoice +
                           QStringList{"DISPLAY=" + display, "WAYLAND_DISPLAY=" + weston.socket()});
    ASSERT_TRUE(tessa.waitUntilReady(30000)) << tessa.stderrText().toStdString();

    XdoTool xdo(display);
    const QString window = xdo.waitForWindow({"--pid", QString::number(tessa.pid())});
    ASSERT_FALSE(window.isEmpty());
    // It asks for its saved place. (Weston's own X window manager, unlike
    // those of GNOME and KDE, puts X windows where it likes and tells them
    // nothing of it; the place on the screen is therefore not checked here.)
    QProcess xprop;
    xprop.setProcessEnvironment([&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        return env;
    }());
    xprop.start("xprop", {"-id", window, "WM_NORMAL_HINTS"});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QString hints = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    EXPECT_TRUE(hints.contains("user specified location: 222, 111")) << hints.toStdString();
    ASSERT_TRUE(E2eFiles::waitForContent(home.filePath("MyLog.log"), 20000));
    keepScreenshot(weston, QStringLiteral("wayland-xwayland.png"));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(saved(ini, "CTIME", "Count"), "1");
    EXPECT_EQ(saved(ini, "DEF", "eFormTop"), "1665"); // the easy view was not shown
    EXPECT_EQ(saved(ini, "DEF", "eFormLeft"), "3330");
    EXPECT_FALSE(tessa.stderrText().contains("on Wayland")) << tessa.stderrText().toStdString();
}

// Natively on Wayland, a drag with the left button moves the view: the
// compositor moves it (the system move), as far as the pointer went. Weston
// runs in a window of a virtual X display, whose pointer xdotool drives.
TEST(Wayland, DraggingTheViewMovesItThroughTheCompositor)
{
    REQUIRE_TOOLS(kWestonTools + QStringList{RequiredTools::kXvfb, RequiredTools::kXdotool});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    Weston weston(false, display.name());
    ASSERT_FALSE(weston.socket().isEmpty()) << "weston did not start";
    QTemporaryDir home;
    write(home.filePath("tsDef.ini"), kSettings);
    write(home.filePath("line.txt"), "entry A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       nativeRun(weston));
    ASSERT_TRUE(tessa.waitUntilReady()) << tessa.stderrText().toStdString();
    QPoint at;
    ASSERT_TRUE(waitUntil(
        [&] { return (at = weston.topLevelPosition(tessa.pid())) != QPoint(-1, -1); }, 10000, 100));

    // Weston's window sits at the X screen's corner: its output is the screen.
    XdoTool xdo(display.name());
    const QPoint grip = at + QPoint(170, 6); // the view's edge above its frames
    xdo.run({"mousemove", QString::number(grip.x()), QString::number(grip.y())});
    xdo.run({"mousedown", "1"});
    const auto pointTo = [&](QPoint offset) {
        const QPoint p = grip + offset;
        xdo.run({"mousemove", QString::number(p.x()), QString::number(p.y())});
    };
    pointTo({5, 4}); // past the distance that starts a drag
    // The compositor moves the window by how far the pointer went from the
    // press; the pointer moves until the window has followed (the move starts
    // once the program has asked for it).
    QPoint moved;
    int nudge = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            pointTo({59 + (++nudge % 2), 50});
            pointTo({60, 50});
            moved = weston.topLevelPosition(tessa.pid());
            return moved == at + QPoint(60, 50);
        },
        5000, 100))
        << "from " << at.x() << "," << at.y() << " to " << moved.x() << "," << moved.y();
    xdo.run({"mouseup", "1"});
}
