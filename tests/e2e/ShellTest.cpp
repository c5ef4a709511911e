#include "shell/ShellPresets.h"
#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

void write(const QString& path, const QByteArray& text, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    E2eFiles::write(path, text);
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// A stand-in program on the run's PATH that records how it was started.
void standIn(const QString& bin, const QString& name)
{
    const QByteArray record = (bin + "/../" + name + ".record").toUtf8();
    write(bin + '/' + name,
          "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record + ".tmp'\n/bin/mv '" + record +
              ".tmp' '" + record + "'\n",
          true);
}

QStringList waitForRecord(const QString& path)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < 15000)
        QThread::msleep(50);
    if (!QFile::exists(path))
        return {"(not started)"};
    return QString::fromUtf8(E2eFiles::read(path)).split('\n', Qt::SkipEmptyParts);
}

// Opens the view's menu with a right click and walks it by keyboard.
void chooseFromMenu(const QString& display, const QString& view, const QStringList& keys)
{
    xdotool(display, {"windowfocus", "--sync", view});
    xdotool(display, {"mousemove", "--window", view, "170", "48", "click", "3"});
    QThread::msleep(700);
    for (const QString& key : keys) {
        xdotool(display, {"key", key});
        QThread::msleep(250);
    }
}

} // namespace

// The browser's and the mailer's plain start, chosen from the menu as a person
// would, start the programs that the run's own desktop associates with http
// and mailto.
TEST(Shell, MenuStartsTheAssociatedProgramsOnAVirtualDisplay)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    standIn(bin, "stand-browser");
    standIn(bin, "stand-mailer");
    write(dir.filePath("data/applications/stand-browser.desktop"),
          "[Desktop Entry]\nType=Application\nName=Browser\nExec=stand-browser %u\n"
          "MimeType=x-scheme-handler/http;x-scheme-handler/mailto;\n");
    write(dir.filePath("sys/applications/stand-mailer.desktop"),
          "[Desktop Entry]\nType=Application\nName=Mailer\nExec=\"" + bin.toUtf8() +
              "/stand-mailer\" -compose %U\n");
    write(dir.filePath("config/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/http=stand-browser.desktop\n"
          "x-scheme-handler/mailto=stand-mailer.desktop;stand-browser.desktop\n");
    write(dir.filePath("home/tsDef.ini"), "[DEF]\r\nSplash=True\r\n");
    write(dir.filePath("line.txt"), "entry A\n");

    TessaProcess tessa(
        dir.filePath("home"), {"--dialup=sim:" + dir.filePath("line.txt")},
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(),
         "XDG_CONFIG_HOME=" + dir.filePath("config"), "XDG_CONFIG_DIRS=" + dir.filePath("etc"),
         "XDG_DATA_HOME=" + dir.filePath("data"), "XDG_DATA_DIRS=" + dir.filePath("sys"),
         "XDG_CURRENT_DESKTOP=", "PATH=" + bin});
    ASSERT_TRUE(tessa.waitUntilReady());
    QString view;
    QElapsedTimer t;
    t.start();
    while (view.isEmpty() && t.elapsed() < 15000) {
        view = xdotool(display.name(), {"search", "--onlyvisible", "--class", "tessa"});
        QThread::msleep(100);
    }
    ASSERT_FALSE(view.isEmpty());
    view = view.section('\n', 0, 0);

    // Not connected, the menu begins with "タスクトレイへ", then the browser's
    // and the mailer's submenus; the first item of each is the plain start.
    chooseFromMenu(display.name(), view, {"Down", "Down", "Right", "Return"});
    EXPECT_EQ(waitForRecord(dir.filePath("stand-browser.record")),
              QStringList{bin + "/stand-browser"});
    chooseFromMenu(display.name(), view, {"Down", "Down", "Down", "Right", "Return"});
    EXPECT_EQ(waitForRecord(dir.filePath("stand-mailer.record")),
              QStringList{bin + "/stand-mailer"});

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_TRUE(E2eFiles::read(dir.filePath("home/tsDef.ini"))
                    .contains("[ShellEXEC]\r\nBwAdd=" + ShellPresets::defaultStartPage().toUtf8() +
                              "\r\nNC=False\r\n"));
}
