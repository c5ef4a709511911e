#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/XdoTool.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

QByteArray telephoneSection(const QString& home)
{
    const QByteArray ini = E2eFiles::read(home + "/tsDef.ini");
    const qsizetype at = ini.indexOf("[CTEL]");
    return at < 0 ? QByteArray() : ini.mid(at, ini.indexOf("\r\n[", at + 1) - at);
}

// Runs tessa, opens the options dialog from the view's menu, selects the
// telephone page, types a price per unit and leaves the dialog with the given
// key; then ends the program with SIGTERM.
void editPrice(const QString& display, const QString& home, const QString& price,
               const QString& closeKey)
{
    TessaProcess tessa(home, {"--dialup=sim:" + home + "/line.txt"},
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display});
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display);
    const QString view = xdo.waitForWindow({"--class", "tessa"});
    ASSERT_FALSE(view.isEmpty());
    // 機能設定表示 is fourth from the bottom of the view's menu.
    ASSERT_TRUE(xdo.chooseFromMenu(view, 170, 48, {"Up", "Up", "Up", "Up", "Return"}));
    const QString dialog = xdo.waitForWindow({"--name", "^機能設定$"});
    ASSERT_FALSE(dialog.isEmpty()) << "the options dialog did not open";
    ASSERT_TRUE(xdo.focus(dialog));
    // The page list has the focus: four down is the telephone page; past the
    // two arrows, the second box is the price per unit. "." selects its text.
    QStringList keys{"Down", "Down", "Down", "Down", "Tab", "Tab", "Tab", "Tab", "period"};
    for (const QChar c : price)
        keys << QString(c);
    ASSERT_TRUE(xdo.keys(dialog, keys << closeKey));
    EXPECT_TRUE(xdo.waitUntilGone(dialog)) << "the options dialog is still open";
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
}

} // namespace

TEST(Options, PriceTypedOnTheTelephonePageIsSavedOnOkAndNotOnCancel)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"),
                    "[DEF]\r\nSplash=True\r\n[CTEL]\r\nAddMin=3\r\nAddMoney=10\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\n");

    editPrice(display.name(), home.path(), "20", "alt+o");
    EXPECT_TRUE(telephoneSection(home.path()).contains("\r\nAddMoney=20\r\n"))
        << telephoneSection(home.path()).constData();

    editPrice(display.name(), home.path(), "35", "Escape");
    EXPECT_TRUE(telephoneSection(home.path()).contains("\r\nAddMoney=20\r\n"))
        << telephoneSection(home.path()).constData();
    EXPECT_TRUE(telephoneSection(home.path()).contains("\r\nAddMin=3\r\n"));
}
