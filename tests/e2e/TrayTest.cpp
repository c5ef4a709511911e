#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/SniStandIn.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using E2eFiles::saved;
using E2eFiles::write;

// Tessa's tray icon in a panel of the StatusNotifierItem protocol: the stand-in
// watcher and host on the test's own session bus, Tessa on a virtual display.
// Everything is read from the bus as a panel reads it.

namespace {

// The hicolor theme of a data folder, holding the three pictures by name.
void installIcons(const QString& dataDir)
{
    const QString apps = dataDir + "/icons/hicolor/scalable/apps/";
    QDir().mkpath(apps);
    const QList<std::pair<QString, QString>> icons{{"icon101.svg", "tessa.svg"},
                                                   {"icon102.svg", "tessa-connected.svg"},
                                                   {"icon103.svg", "tessa-connected-blink.svg"}};
    for (const auto& [from, to] : icons)
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSA_RESOURCES "/") + from, apps + to));
}

QStringList runEnvironment(const VirtualDisplay& display, const QTemporaryDir& dir)
{
    return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(),
            "XDG_DATA_HOME=" + dir.filePath("data"), "XDG_DATA_DIRS=" + dir.filePath("sys"),
            "XDG_CURRENT_DESKTOP="};
}

// The view: the window of Tessa's class named after the program (no message
// box is open in these runs).
QString viewWindow(const XdoTool& xdo)
{
    for (const QString& id : xdo.visible({"--class", "tessa"}))
        if (xdo.run({"getwindowname", id}) == "Tessa")
            return id;
    return {};
}

bool viewShown(const XdoTool& xdo, bool shown)
{
    return waitUntil([&] { return viewWindow(xdo).isEmpty() != shown; }, 10000);
}

} // namespace

// One run along a scripted line: the icon and tip follow the connection; a left
// click shows and hides the view; a right click opens the menu at the pointer;
// the exported menu is prepared before it shows and every item does its work;
// the icon comes back when the watcher restarts.
TEST(Tray, IconTipClicksAndMenuOverStatusNotifierItem)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    REQUIRE_SNI_STANDIN();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("home"));
    installIcons(dir.filePath("sys"));
    write(dir.filePath("home/tsDef.ini"), "[DEF]\r\nSplash=True\r\n");
    write(dir.filePath("line.txt"), "entry A\nat 2 2 A\nat 4 8192 A\n");
    SniStandIn host;
    ASSERT_TRUE(host.start());
    TessaProcess tessa(dir.filePath("home"), {"--dialup=sim:" + dir.filePath("line.txt")},
                       runEnvironment(display, dir));
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    const QString item = host.waitForItem();
    ASSERT_FALSE(item.isEmpty()) << "no item registered";

    // Not connected (also while dialling): picture 101 by its name, no pixels,
    // the tip with the total so far.
    EXPECT_EQ(host.iconName(item), "tessa");
    EXPECT_TRUE(host.pixmapSizes(item).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return host.tip(item) == "未接続 // 累計時間：0000:00:00"; }, 5000))
        << host.tip(item).toStdString();
    // Connected: 102 with the tip "0000:00:00", then 102 and 103 in turn while
    // the tip counts.
    ASSERT_TRUE(waitUntil([&] { return host.iconName(item) == "tessa-connected"; }, 15000))
        << host.iconName(item).toStdString();
    EXPECT_TRUE(waitUntil([&] { return host.iconName(item) == "tessa-connected-blink"; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return host.iconName(item) == "tessa-connected"; }, 3000));
    const QRegularExpression running("^0000:00:0[1-9]$");
    EXPECT_TRUE(waitUntil([&] { return running.match(host.tip(item)).hasMatch(); }, 5000))
        << host.tip(item).toStdString();

    // A left click hides the shown view and shows it again.
    ASSERT_TRUE(viewShown(xdo, true));
    host.call(item, "Activate", {5, 5});
    EXPECT_TRUE(viewShown(xdo, false)) << "a left click left the view shown";
    host.call(item, "Activate", {5, 5});
    EXPECT_TRUE(viewShown(xdo, true)) << "a left click did not show the view";

    // A right click of a panel without menus opens Tessa's menu; Escape closes it.
    const QStringList before = xdo.visible({"--name", ""});
    host.call(item, "ContextMenu", {400, 300});
    QString popup;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QString& id : xdo.visible({"--name", ""}))
                if (!before.contains(id))
                    popup = id;
            return !popup.isEmpty();
        },
        10000))
        << "no menu opened";
    xdo.run({"key", "Escape"});
    EXPECT_TRUE(xdo.waitUntilGone(popup));

    // The exported menu, prepared as it opens: while connected "切断" shows,
    // "タスクトレイへ" shows with the view, "常に手前" is not checked.
    SniStandIn::MenuItem menu = host.menu(item);
    for (const char* label :
         {"切断", "タスクトレイへ", "ブラウザ起動", "通常起動", "設定場所を開く", "メーラー起動",
          "メールを書く", "常に手前", "表示切り替え", "履歴表示", "機能設定表示", "バージョン情報",
          "終了", "このメニューを閉じる"})
        ASSERT_NE(menu.find(label), nullptr) << label;
    EXPECT_TRUE(menu.find("切断")->visible());
    EXPECT_TRUE(menu.find("タスクトレイへ")->visible());
    EXPECT_EQ(menu.find("常に手前")->properties.value("toggle-state").toInt(), 0);
    EXPECT_EQ(menu.find("ブラウザ起動")->properties.value("children-display"), "submenu");

    // "切断" hangs up: picture 101 again, and the menu no longer offers it.
    host.click(item, menu.find("切断")->id);
    EXPECT_TRUE(waitUntil([&] { return host.iconName(item) == "tessa"; }, 15000));
    EXPECT_FALSE(host.menu(item).find("切断")->visible());

    // "タスクトレイへ" hides the view; then the menu no longer offers it.
    host.click(item, menu.find("タスクトレイへ")->id);
    EXPECT_TRUE(viewShown(xdo, false));
    EXPECT_FALSE(host.menu(item).find("タスクトレイへ")->visible());
    host.call(item, "Activate", {5, 5});
    ASSERT_TRUE(viewShown(xdo, true));

    // "常に手前" is checked after a click.
    host.click(item, menu.find("常に手前")->id);
    EXPECT_TRUE(waitUntil(
        [&] { return host.menu(item).find("常に手前")->properties.value("toggle-state") == 1; },
        5000));

    // "表示切り替え" puts the easy view in place of the normal one.
    const QString normal = viewWindow(xdo);
    const QSize normalSize = xdo.size(normal);
    host.click(item, menu.find("表示切り替え")->id);
    EXPECT_TRUE(waitUntil(
        [&] {
            const QString now = viewWindow(xdo);
            return !now.isEmpty() && xdo.size(now) != normalSize;
        },
        10000))
        << "the view was not switched";

    // "履歴表示", "機能設定表示" and "バージョン情報" open their windows.
    host.click(item, menu.find("履歴表示")->id);
    EXPECT_TRUE(xdo.answer("履歴", "Escape")) << "no history window";
    host.click(item, menu.find("機能設定表示")->id);
    EXPECT_TRUE(xdo.answer("機能設定", "Escape")) << "no settings window";
    host.click(item, menu.find("バージョン情報")->id);
    EXPECT_TRUE(xdo.answer("Version Info.", "Escape")) << "no version window";

    // The watcher restarts: the item registers with the new one.
    host.stop();
    ASSERT_TRUE(host.start());
    const QString again = host.waitForItem();
    EXPECT_EQ(again, item);

    // "このメニューを閉じる" does nothing; "終了" ends the program, which saves.
    host.click(item, menu.find("このメニューを閉じる")->id);
    host.click(item, menu.find("終了")->id);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(saved(dir.filePath("home/tsDef.ini"), "FOPT", "WndPos"), "True");
    EXPECT_EQ(saved(dir.filePath("home/tsDef.ini"), "EFRM", "Start"), "False");
}

// No tray at all at the start: the view stays shown even though the options
// put it into the tray, and the icon comes when a watcher does. Without the
// icons installed it is sent as pictures of the sizes panels draw.
TEST(Tray, WithoutATrayTheViewStaysAndTheIconComesWithAWatcher)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    REQUIRE_SNI_STANDIN();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("home"));
    write(dir.filePath("home/tsDef.ini"), "[DEF]\r\nSplash=True\r\n[FOPT]\r\nStartUp=True\r\n");
    write(dir.filePath("line.txt"), "entry A\n");
    TessaProcess tessa(dir.filePath("home"), {"--dialup=sim:" + dir.filePath("line.txt")},
                       runEnvironment(display, dir));
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    EXPECT_TRUE(viewShown(xdo, true));
    EXPECT_TRUE(tessa.waitForStderr("tessa: the desktop has no notification area"));

    SniStandIn host;
    ASSERT_TRUE(host.start());
    const QString item = host.waitForItem();
    ASSERT_FALSE(item.isEmpty()) << "the icon did not come with the watcher";
    EXPECT_EQ(host.iconName(item), "");
    EXPECT_EQ(host.pixmapSizes(item),
              (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));
    EXPECT_TRUE(
        waitUntil([&] { return host.tip(item) == "未接続 // 累計時間：0000:00:00"; }, 5000));
    EXPECT_TRUE(viewShown(xdo, true));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
}
