#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/SniStandIn.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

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

// Tessa on a virtual display along a scripted line, with the stand-in panel
// on the bus from the start. Its home is dir/home, the system's data dir/sys.
struct PanelRun {
    ::testing::AssertionResult start(const QByteArray& settings, const QByteArray& line)
    {
        if (display.name().isEmpty())
            return ::testing::AssertionFailure() << "no virtual display";
        QDir().mkpath(dir.filePath("home"));
        write(dir.filePath("home/tsDef.ini"), settings);
        write(dir.filePath("line.txt"), line);
        if (!host.start())
            return ::testing::AssertionFailure() << "the stand-in panel did not start";
        tessa = std::make_unique<TessaProcess>(
            dir.filePath("home"), QStringList{"--dialup=sim:" + dir.filePath("line.txt")},
            runEnvironment(display, dir));
        if (!tessa->waitUntilReady())
            return ::testing::AssertionFailure() << "tessa did not start";
        item = host.waitForItem();
        if (item.isEmpty())
            return ::testing::AssertionFailure() << "no item registered";
        return ::testing::AssertionSuccess();
    }

    VirtualDisplay display;
    QTemporaryDir dir;
    SniStandIn host;
    std::unique_ptr<TessaProcess> tessa;
    QString item;
};

} // namespace

// One run along a scripted line: the icon and tip follow the connection; a left
// click shows and hides the view; a right click opens the menu at the pointer;
// the exported menu is prepared before it shows and every item does its work;
// the icon comes back when the watcher restarts.
TEST(Tray, IconTipClicksAndMenuOverStatusNotifierItem)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    REQUIRE_SNI_STANDIN();
    PanelRun run;
    installIcons(run.dir.filePath("sys"));
    ASSERT_TRUE(run.start("[DEF]\r\nSplash=True\r\n", "entry A\nat 2 2 A\nat 4 8192 A\n"));
    SniStandIn& host = run.host;
    TessaProcess& tessa = *run.tessa;
    const QString& item = run.item;
    const XdoTool xdo(run.display.name());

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
          "メールを書く", "常に手前", "表示切り替え", "追加チャージ…", "履歴表示", "機能設定表示",
          "バージョン情報", "終了", "このメニューを閉じる"})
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
    EXPECT_EQ(saved(run.dir.filePath("home/tsDef.ini"), "FOPT", "WndPos"), "True");
    EXPECT_EQ(saved(run.dir.filePath("home/tsDef.ini"), "EFRM", "Start"), "False");
}

// No tray at all at the start: the view stays shown even though the options
// put it into the tray, and the icon comes when a watcher does. Without the
// icons installed, the program's own in its build folder go by their names:
// the item names their folder, and sends no pictures.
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
    EXPECT_EQ(host.iconName(item), "tessa");
    EXPECT_TRUE(host.pixmapSizes(item).isEmpty());
    const QString themePath = host.property(item, "IconThemePath").toString();
    EXPECT_EQ(QFileInfo(themePath).canonicalFilePath(),
              QFileInfo(QStringLiteral(TESSA_BUILD_DIR "/icons")).canonicalFilePath());
    for (const char* name : {"tessa", "tessa-connected", "tessa-connected-blink"})
        EXPECT_TRUE(QFileInfo::exists(themePath + "/hicolor/scalable/apps/" + name + ".svg") &&
                    QFileInfo::exists(themePath + "/hicolor/22x22/apps/" + name + ".png"))
            << name;
    EXPECT_TRUE(
        waitUntil([&] { return host.tip(item) == "未接続 // 累計時間：0000:00:00"; }, 5000));
    EXPECT_TRUE(viewShown(xdo, true));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
}

// A panel that repeats its clicks, or any peer on the bus, clicks
// "バージョン情報" 1,500 times and sends an EventGroup of 2,000: one version
// window, brought forward, never one opened inside the last; a group larger
// than the menu is refused; the connection is counted meanwhile and saved.
TEST(Tray, RepeatedMenuClicksOpenOneWindowAndTheCountingGoesOn)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    REQUIRE_SNI_STANDIN();
    PanelRun run;
    ASSERT_TRUE(run.start("[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n"
                          "[CTIME]\r\nCount=2\r\nSum=1900/01/01 01:00:00\r\n",
                          "entry A\nat 1 2 A\nat 2 8192 A\nat 12 gone A\n"));
    SniStandIn& host = run.host;
    TessaProcess& tessa = *run.tessa;
    const QString& item = run.item;
    const QString ini = run.dir.filePath("home/tsDef.ini");
    const XdoTool xdo(run.display.name());
    const SniStandIn::MenuItem menu = host.menu(item); // find points into it
    const SniStandIn::MenuItem* version = menu.find("バージョン情報");
    ASSERT_NE(version, nullptr);
    const int id = version->id;

    const QDBusMessage last = host.clicks(item, id, 1500);
    EXPECT_EQ(last.type(), QDBusMessage::ReplyMessage) << last.errorMessage().toStdString();
    const QDBusMessage flood = host.clickGroup(item, QList<int>(2000, id));
    EXPECT_EQ(flood.errorName().toStdString(), "org.freedesktop.DBus.Error.LimitsExceeded");
    // Clicks again while the window is open: it comes forward, no other opens.
    EXPECT_EQ(host.clickGroup(item, {id, id}).type(), QDBusMessage::ReplyMessage);
    host.click(item, id);

    const QStringList versionSearch{"--name", "^Version Info.$"};
    ASSERT_FALSE(xdo.waitForWindow(versionSearch).isEmpty()) << "no version window";
    EXPECT_EQ(xdo.visible(versionSearch).size(), 1);
    EXPECT_TRUE(xdo.answer("Version Info.", "Escape"));
    // None was waiting beneath it.
    host.menu(item);
    EXPECT_TRUE(waitUntil([&] { return xdo.visible(versionSearch).isEmpty(); }, 5000))
        << xdo.visible(versionSearch).size() << " version windows after one was closed";

    ASSERT_TRUE(E2eFiles::waitForContent(run.dir.filePath("home/MyLog.log"), 30000));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(saved(ini, "CTIME", "Count"), "3");
    const QByteArray sum = saved(ini, "CTIME", "Sum");
    EXPECT_GE(sum, "1900/01/01 01:00:08") << sum.constData();
    EXPECT_LE(sum, "1900/01/01 01:00:16") << sum.constData();
}
