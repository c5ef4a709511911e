/*
 * Starts tessa on a virtual display with its own XDG folders and a PATH of one folder, then picks
 * the browser's and the mailer's plain start from the view's menu by key presses. Each program on
 * that PATH is a shell script that writes its $0 and arguments to a record file, which
 * waitForRecord waits for and splits into lines. The mimeapps.list under XDG_CONFIG_HOME decides
 * which desktop entry handles http and which mailto.
 */
#include "shell/ShellPresets.h"
#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

void write(const QString& path, const QByteArray& text, bool executable = false)
{
    // mkpath comes first, so nested paths such as data/applications/... get their folders inside
    // the fresh temporary folder.
    QDir().mkpath(QFileInfo(path).path());
    E2eFiles::write(path, text);
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

// A stand-in program on the run's PATH that records how it was started.
void standIn(const QString& bin, const QString& name)
{
    // bin/../name.record is dir/name.record, where the test looks for it. The script writes a .tmp
    // file and then moves it into place, so the record appears whole, and waitForRecord, which
    // checks only that the file exists, never reads half of it.
    const QByteArray record = (bin + "/../" + name + ".record").toUtf8();
    write(bin + '/' + name,
          "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record + ".tmp'\n/bin/mv '" + record +
              ".tmp' '" + record + "'\n",
          true);
}

QStringList waitForRecord(const QString& path)
{
    if (!waitUntil([&] { return QFile::exists(path); }, 15000))
        return {"(not started)"};
    // SkipEmptyParts drops the empty piece after the last newline, so "/t/bin/stand-browser\n"
    // gives one item.
    return QString::fromUtf8(E2eFiles::read(path)).split('\n', Qt::SkipEmptyParts);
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
    // The mailto default lists the mailer before the browser, though the browser's entry also
    // claims mailto, so the mailer must be the one that starts.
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
    const XdoTool xdo(display.name());
    const QString view = xdo.waitForWindow({"--class", "tessa"});
    ASSERT_FALSE(view.isEmpty());

    // Not connected, the menu begins with "タスクトレイへ", then the browser's
    // and the mailer's submenus; the first item of each is the plain start.
    ASSERT_TRUE(xdo.chooseFromMenu(view, 170, 48, {"Down", "Down", "Right", "Return"}));
    // The record holds $0 and then one line per argument, so equality with a one-item list means
    // the program started with no arguments.
    EXPECT_EQ(waitForRecord(dir.filePath("stand-browser.record")),
              QStringList{bin + "/stand-browser"});
    // One more Down than before, because the mailer's submenu follows the browser's.
    ASSERT_TRUE(xdo.chooseFromMenu(view, 170, 48, {"Down", "Down", "Down", "Right", "Return"}));
    EXPECT_EQ(waitForRecord(dir.filePath("stand-mailer.record")),
              QStringList{bin + "/stand-mailer"});

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_TRUE(E2eFiles::read(dir.filePath("home/tsDef.ini"))
                    .contains("[ShellEXEC]\r\nBwAdd=" + ShellPresets::defaultStartPage().toUtf8() +
                              "\r\nNC=False\r\n"));
}
