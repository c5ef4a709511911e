/*
 * Checks a tray item exported on the test's own D-Bus session, read back through SniStandIn the
 * way a panel would read it. SetUp writes a small hicolor theme into a temporary folder, builds
 * HicolorIcons on it, and exports a StatusNotifierItem that uses that theme. The tests then check
 * several things: the icon and tooltip properties, the protocol's property set and error replies,
 * the order of click delivery, the exported menu, refusal of oversized menu requests, and that
 * such a request leaves the main thread responsive. Two plain tests cover click coalescing in
 * DBusMenuExporter and how HicolorIcons finds the program's icons in the build folder and under an
 * install prefix.
 */
#include "platform/sni/StatusNotifierItem.h"
#include "platform/sni/DBusMenuExporter.h"
#include "platform/sni/HicolorIcons.h"
#include "support/RequiredTools.h"
#include "support/SniStandIn.h"
#include "ui/Pictures.h"

#include <QAction>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The item on the test's own session bus, read as a panel reads it (through
// the stand-in's readers, without the stand-in watcher). The item is served
// from the main thread's event loop, which runs while a read waits.

namespace {

using tessa::sni::DBusMenuExporter;
using tessa::sni::HicolorIcons;
using tessa::sni::StatusNotifierItem;

const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kMenu = QStringLiteral("com.canonical.dbusmenu");
// Held as a std::string so that a failed comparison with errorName().toStdString() prints both
// names in the test output.
const std::string kLimitsExceeded = "org.freedesktop.DBus.Error.LimitsExceeded";

// The answer to GetGroupProperties, a(ia{sv}): each item's id and properties.
QList<std::pair<int, QVariantMap>> groupProperties(const QDBusMessage& reply)
{
    // The loop walks the reply in order, so a comparison against an expected list checks order as
    // well as content; an empty array gives an empty list.
    QList<std::pair<int, QVariantMap>> items;
    // GetGroupProperties returns a(ia{sv}) as one argument, read here as a raw QDBusArgument and
    // taken apart by hand.
    const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        std::pair<int, QVariantMap> item;
        // Each array element is a struct holding an int id and a map; QtDBus demarshals the a{sv}
        // straight into a QVariantMap.
        arg.beginStructure();
        arg >> item.first >> item.second;
        arg.endStructure();
        items.append(item);
    }
    arg.endArray();
    return items;
}

// Members are destroyed in reverse order of declaration, so the item goes before the theme it was
// built on, and the temporary folder is removed last.
class ItemOnBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests run only inside a bus of their own. Under CI a missing bus fails the test,
        // because FAIL() returns from SetUp before the skip is reached.
        if (qgetenv("TESSA_PRIVATE_BUS") != "1") {
            if (RequiredTools::underCi())
                FAIL() << "CI is set and dbus-run-session is missing";
            GTEST_SKIP() << "needs dbus-run-session for a bus of the test's own";
        }
        // The theme holds the connected pictures only.
        const QString apps = m_data.filePath("icons/hicolor/scalable/apps/");
        QDir().mkpath(apps);
        for (const QString name : {"tessa-connected", "tessa-connected-blink"}) {
            QFile file(apps + name + ".svg");
            // An ASSERT in SetUp ends SetUp early, and the test body is skipped as failed.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns='http://www.w3.org/2000/svg'/>");
        }
        // The theme root is the "icons" folder; the item reports this same path as IconThemePath.
        m_theme = std::make_unique<HicolorIcons>(QStringList{m_data.filePath("icons")});
        m_item = std::make_unique<StatusNotifierItem>(*m_theme);
        // Without an export nothing below can reach the item, so SetUp stops here.
        ASSERT_TRUE(m_item->exported());
        m_name = m_item->busName() + QStringLiteral("/Tray");
    }

    QDBusMessage items(const QString& method, const QVariantList& args)
    {
        // Standard Properties interface on the item's /Tray object; args start with the interface
        // name.
        return m_panel.call(m_name, QStringLiteral("/Tray"), kProperties, method, args);
    }

    QDBusMessage menuCall(const QString& method, const QVariantList& args)
    {
        // The exported menu lives on a separate object, /MenuBar, under the dbusmenu interface.
        return m_panel.call(m_name, QStringLiteral("/MenuBar"), kMenu, method, args);
    }

    QTemporaryDir m_data;
    std::unique_ptr<HicolorIcons> m_theme;
    std::unique_ptr<StatusNotifierItem> m_item;
    QString m_name;
    SniStandIn m_panel;
};

} // namespace

TEST_F(ItemOnBus, PictureAndTipAsAPanelReadsThem)
{
    // A picture that is in the theme is sent by name, with no pixmaps.
    m_item->setIcon(Pictures::icon(Pictures::Connected));
    m_item->setToolTip(QStringLiteral("0000:00:05 ↓12.3 MB"));
    EXPECT_EQ(m_panel.iconName(m_name), QStringLiteral("tessa-connected"));
    EXPECT_TRUE(m_panel.pixmapSizes(m_name).isEmpty());
    EXPECT_EQ(m_panel.tip(m_name), QStringLiteral("0000:00:05 ↓12.3 MB"));
    // Panels resolve the name against this path, so it must be the folder passed to HicolorIcons.
    EXPECT_EQ(m_panel.property(m_name, QStringLiteral("IconThemePath")).toString(),
              m_data.filePath("icons"));

    m_item->setIcon(Pictures::icon(Pictures::ConnectedBlink));
    m_item->setToolTip(QStringLiteral("0000:00:06 ↓12.3 MB"));
    EXPECT_EQ(m_panel.iconName(m_name), QStringLiteral("tessa-connected-blink"));
    EXPECT_EQ(m_panel.tip(m_name), QStringLiteral("0000:00:06 ↓12.3 MB"));

    // Not in the theme: as pictures of every size a panel draws.
    m_item->setIcon(Pictures::icon(Pictures::NotConnected));
    EXPECT_EQ(m_panel.iconName(m_name), QString());
    // The five sizes a panel draws, in the order the item sends them.
    const QList<QSize> expected{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}};
    EXPECT_EQ(m_panel.pixmapSizes(m_name), expected);
}

TEST_F(ItemOnBus, PropertiesAndDescriptionAreThoseOfTheProtocol)
{
    const QDBusMessage all = items(QStringLiteral("GetAll"), {kItem});
    ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage) << all.errorMessage().toStdString();
    const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().value(0));
    const QStringList names{"Category",
                            "Id",
                            "Title",
                            "Status",
                            "WindowId",
                            "IconThemePath",
                            "IconName",
                            "IconPixmap",
                            "OverlayIconName",
                            "OverlayIconPixmap",
                            "AttentionIconName",
                            "AttentionIconPixmap",
                            "AttentionMovieName",
                            "ToolTip",
                            "ItemIsMenu",
                            "Menu"};
    // Equal counts plus each name present means the property set is exactly this list, since map
    // keys are unique.
    EXPECT_EQ(QStringList(properties.keys()).size(), names.size());
    for (const QString& name : names)
        EXPECT_TRUE(properties.contains(name)) << name.toStdString();
    EXPECT_EQ(properties.value("Category").toString(), QStringLiteral("ApplicationStatus"));
    EXPECT_EQ(properties.value("Status").toString(), QStringLiteral("Active"));
    // With no menu set, Menu holds this path rather than the /MenuBar object.
    EXPECT_EQ(properties.value("Menu").value<QDBusObjectPath>().path(),
              QStringLiteral("/NO_DBUSMENU"));
    // The /Tray object has no properties under the menu interface, so GetAll for it gives an empty
    // map rather than an error.
    EXPECT_TRUE(
        qdbus_cast<QVariantMap>(items(QStringLiteral("GetAll"), {kMenu}).arguments().value(0))
            .isEmpty());

    // What a panel may get wrong is answered with an error, never silence.
    const struct {
        const char* method;
        QVariantList args;
        const char* error;
    } wrong[] = {
        {"Get", {kItem, QStringLiteral("NoSuch")}, "org.freedesktop.DBus.Error.UnknownProperty"},
        {"Get", {kItem}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"Set",
         {kItem, QStringLiteral("Status"), QVariant::fromValue(QDBusVariant(QStringLiteral("x")))},
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
    };
    for (const auto& c : wrong) {
        const QDBusMessage reply = items(QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method;
        EXPECT_EQ(reply.errorName(), QString::fromLatin1(c.error)) << c.method;
    }
    // Activate expects two ints; a single string is refused before any handler runs.
    EXPECT_EQ(m_panel.call(m_name, QStringLiteral("Activate"), {QStringLiteral("x")}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(m_panel.call(m_name, QStringLiteral("NoSuchMethod"), {}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));

    const QDBusMessage xml = m_panel.call(m_name, QStringLiteral("/Tray"),
                                          QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                          QStringLiteral("Introspect"), {});
    const QString description = xml.arguments().value(0).toString();
    // The checks match substrings, so attribute order and spacing in the introspection XML are
    // part of what is tested.
    for (const char* part : {"<interface name=\"org.kde.StatusNotifierItem\">",
                             "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>",
                             "<method name=\"ContextMenu\">", "<signal name=\"NewIcon\"/>"})
        EXPECT_TRUE(description.contains(QString::fromLatin1(part))) << part;
}

// A click may open a menu with an event loop of its own: the panel has had
// its answer by then, and the item is still served while that loop runs.
TEST_F(ItemOnBus, ClickIsHandledOnTheMainThreadAfterThePanelHasItsAnswer)
{
    m_item->setToolTip(QStringLiteral("tip"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage activate = QDBusMessage::createMethodCall(
        m_item->busName(), QStringLiteral("/Tray"), kItem, QStringLiteral("Activate"));
    activate << 12 << 34;
    // The call is asynchronous, so this thread stays free to run the event loop that serves the
    // item.
    const QDBusPendingCall pending = bus.asyncCall(activate);

    bool answeredFirst = false;
    QString tipMeanwhile;
    QPoint clickedAt;
    QThread* clickedOn = nullptr;
    // The handler runs when activated is emitted. It opens a nested loop, standing in for a menu,
    // that ends when the reply arrives or after 5 s.
    QObject::connect(m_item.get(), &StatusNotifierItem::activated, [&](const QPoint& at) {
        clickedOn = QThread::currentThread();
        clickedAt = at;
        QEventLoop menu;
        QDBusPendingCallWatcher watcher(pending);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &menu, &QEventLoop::quit);
        QTimer::singleShot(5000, &menu, &QEventLoop::quit);
        // If the reply is already in, there is nothing to wait for.
        if (!pending.isFinished())
            menu.exec();
        // This is true only if the panel had its reply while the handler was still running, so the
        // item must reply before it emits activated.
        answeredFirst = pending.isFinished() && !pending.isError();
        // The tooltip is read through the bus from inside the handler, which needs the item to
        // keep being served during the nested loop.
        tipMeanwhile = m_panel.tip(m_name);
    });
    QSignalSpy menus(m_item.get(), &StatusNotifierItem::contextMenuRequested);

    // qWaitFor spins the event loop, which is what delivers the pending Activate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clickedOn != nullptr; }, 5000));
    EXPECT_EQ(clickedOn, QThread::currentThread());
    EXPECT_EQ(clickedAt, QPoint(12, 34));
    EXPECT_TRUE(answeredFirst);
    EXPECT_EQ(tipMeanwhile, QStringLiteral("tip"));

    EXPECT_EQ(m_panel.call(m_name, QStringLiteral("ContextMenu"), {5, 6}).type(),
              QDBusMessage::ReplyMessage);
    // The signal may already have been emitted while the synchronous call was served; wait only if
    // it was not.
    ASSERT_TRUE(menus.count() == 1 || menus.wait(5000));
    EXPECT_EQ(menus.first().first().toPoint(), QPoint(5, 6));
}

TEST_F(ItemOnBus, MenuIsReadAndItsItemsWork)
{
    QMenu menu;
    // The Qt mnemonic "&D" must reach the panel as "_D", the dbusmenu form checked below.
    QAction* dial = menu.addAction(QStringLiteral("切断(&D)"));
    menu.addSeparator();
    QAction* top = menu.addAction(QStringLiteral("常に手前"));
    top->setCheckable(true);
    top->setChecked(true);
    QAction* off = menu.addAction(QStringLiteral("オプション"));
    off->setEnabled(false);
    m_item->setMenu(&menu);
    // The spy is created after setMenu, so only the panel's read is counted.
    QSignalSpy prepared(m_item.get(), &StatusNotifierItem::menuAboutToShow);
    QSignalSpy dialled(dial, &QAction::triggered);

    const SniStandIn::MenuItem layout = m_panel.menu(m_name);
    // Reading the layout prepares the menu exactly once.
    EXPECT_EQ(prepared.count(), 1);
    ASSERT_EQ(layout.children.size(), 4);
    EXPECT_EQ(layout.properties.value("children-display").toString(), QStringLiteral("submenu"));
    EXPECT_EQ(layout.children[0].properties.value("label").toString(), QStringLiteral("切断(_D)"));
    EXPECT_EQ(layout.children[1].properties.value("type").toString(), QStringLiteral("separator"));
    EXPECT_EQ(layout.children[2].properties.value("toggle-type").toString(),
              QStringLiteral("checkmark"));
    EXPECT_EQ(layout.children[2].properties.value("toggle-state").toInt(), 1);
    // A missing "enabled" means enabled, so the default of true makes this check the item's
    // explicit false.
    EXPECT_FALSE(layout.children[3].properties.value("enabled", true).toBool());

    m_panel.click(m_name, layout.children[0].id);
    ASSERT_TRUE(dialled.count() == 1 || dialled.wait(5000));

    // A group of events: an unknown item is named back.
    const QDBusMessage group =
        menuCall(QStringLiteral("AboutToShowGroup"), {QVariant::fromValue(QList<int>{0, 999})});
    ASSERT_EQ(group.type(), QDBusMessage::ReplyMessage) << group.errorMessage().toStdString();
    EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(1)), QList<int>{999});
    const QDBusMessage property =
        menuCall(QStringLiteral("GetProperty"), {layout.children[0].id, QStringLiteral("label")});
    EXPECT_EQ(property.arguments().value(0).value<QDBusVariant>().variant().toString(),
              QStringLiteral("切断(_D)"));
    // GetLayout given a string where the parent id is expected is refused as invalid arguments.
    EXPECT_EQ(menuCall(QStringLiteral("GetLayout"), {QStringLiteral("0")}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
}

TEST_F(ItemOnBus, AnItemThatIsGoneAnswersNoMore)
{
    const QString name = m_name;
    // Destroying the item takes it off the bus, so the same name no longer answers.
    m_item.reset();
    EXPECT_EQ(m_panel.call(name, QStringLiteral("Activate"), {1, 1}).type(),
              QDBusMessage::ErrorMessage);
}

// A question names each item and property any number of times, and items and
// properties that do not exist: the answer holds each known item once with
// each known property once. A question far beyond any panel's is refused.
TEST_F(ItemOnBus, MenuQuestionsAreAnsweredOnceForEachItemAndProperty)
{
    QMenu menu;
    menu.addAction(QStringLiteral("切断"));
    menu.addAction(QStringLiteral("終了"));
    m_item->setMenu(&menu);
    QSignalSpy prepared(m_item.get(), &StatusNotifierItem::menuAboutToShow);
    const SniStandIn::MenuItem layout = m_panel.menu(m_name);
    ASSERT_EQ(layout.children.size(), 2);
    const int a = layout.children[0].id;
    const int b = layout.children[1].id;

    const QDBusMessage reply =
        menuCall(QStringLiteral("GetGroupProperties"),
                 {QVariant::fromValue(QList<int>{a, a, 999, b, a, 999}),
                  QStringList{"label", "no-such", "label", "enabled", "label"}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Each known id appears once, in first-seen order, with "label" once. The unknown name is
    // dropped, and "enabled" is absent for these enabled actions.
    const QList<std::pair<int, QVariantMap>> expected{{a, {{"label", QStringLiteral("切断")}}},
                                                      {b, {{"label", QStringLiteral("終了")}}}};
    EXPECT_EQ(groupProperties(reply), expected);

    // The whole menu is prepared once, however often the group names it.
    prepared.clear();
    const QDBusMessage shown = menuCall(QStringLiteral("AboutToShowGroup"),
                                        {QVariant::fromValue(QList<int>(500, 0) << 999 << 999)});
    ASSERT_EQ(shown.type(), QDBusMessage::ReplyMessage) << shown.errorMessage().toStdString();
    EXPECT_EQ(prepared.count(), 1);
    EXPECT_EQ(qdbus_cast<QList<int>>(shown.arguments().value(1)), QList<int>{999});

    // Any depth is the menu's own.
    const QDBusMessage deep =
        menuCall(QStringLiteral("GetLayout"), {0, 1000000, QStringList{"label", "label"}});
    ASSERT_EQ(deep.type(), QDBusMessage::ReplyMessage) << deep.errorMessage().toStdString();

    QStringList names;
    for (int i = 0; i < 20000; ++i)
        names << QStringLiteral("name-%1").arg(i);
    const struct {
        const char* method;
        QVariantList args;
    } absurd[] = {
        {"GetGroupProperties", {QVariant::fromValue(QList<int>(100000, a)), QStringList{"label"}}},
        {"GetGroupProperties", {QVariant::fromValue(QList<int>{a}), names}},
        {"GetLayout", {0, -1, names}},
        {"AboutToShowGroup", {QVariant::fromValue(QList<int>(100000, 0))}},
    };
    for (const auto& c : absurd) {
        const QDBusMessage refused = menuCall(QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(refused.errorName().toStdString(), kLimitsExceeded) << c.method;
    }
    // A burst of 2000 click events on one item in a single group is refused in the same way.
    EXPECT_EQ(m_panel.clickGroup(m_name, QList<int>(2000, a)).errorName().toStdString(),
              kLimitsExceeded);
}

// The question of 100,000 ids by 20,000 names that once held the main thread
// for half a minute: answered at once, while a timer on the main thread (as
// the ticks) goes on firing. The question is sent from a thread of its own so
// that building it holds nothing here.
TEST_F(ItemOnBus, AHugeQuestionDoesNotHoldTheMainThread)
{
    QMenu menu;
    QList<int> ids;
    // There are 17 actions, and their ids are read back from the layout below.
    for (int i = 0; i < 17; ++i)
        menu.addAction(QStringLiteral("item %1").arg(i));
    m_item->setMenu(&menu);
    for (const SniStandIn::MenuItem& item : m_panel.menu(m_name).children)
        ids << item.id;
    ASSERT_EQ(ids.size(), 17);
    QList<int> asked;
    // Appending all 17 ids each round overshoots slightly: 5883 rounds give 100011 ids.
    while (asked.size() < 100000)
        asked << ids;
    QStringList names{"label", "enabled", "visible", "type"};
    // The four real property names are followed by padding up to 20000 names.
    for (int i = names.size(); i < 20000; ++i)
        names << QStringLiteral("property-%1").arg(i);
    QDBusMessage question = QDBusMessage::createMethodCall(
        m_item->busName(), QStringLiteral("/MenuBar"), kMenu, QStringLiteral("GetGroupProperties"));
    question.setArguments({QVariant::fromValue(asked), names});

    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    // The timer fires every 5 ms on the main thread. The longest interval between firings shows
    // how long anything held that thread.
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    QEventLoop waiting;
    // This guard ends the wait even if the peer thread never posts its quit.
    QTimer::singleShot(60000, &waiting, &QEventLoop::quit);
    QDBusMessage answer;
    std::atomic<bool> answered = false;
    sinceTick.start();
    tick.start(5);
    // A blocking call from another thread; its message goes out over the shared session
    // connection, and the main thread serves the item meanwhile.
    std::thread peer([&] {
        answer = QDBusConnection::sessionBus().call(question, QDBus::Block, 60000);
        answered = true;
        // The quit is queued so that it runs on the main thread inside waiting.exec(), even if the
        // reply comes before exec starts.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    peer.join();
    tick.stop();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer.errorName().toStdString(), kLimitsExceeded);
    // The item's part takes a few milliseconds (reading the 1.2 MB message
    // included); the bound leaves room for a busy machine and is still far
    // below the 27.8 s the question once held the thread.
    EXPECT_LT(longestGap, 250);
    // Stored in the test report so that the measured gap can be followed across runs.
    RecordProperty("longest_gap_ms", int(longestGap));
}

// A click repeated before the item's turn is one click: a flood of them
// triggers the item once, and the menu works on.
TEST(DBusMenuExporter, ClicksBeforeTheItemsTurnTriggerItOnce)
{
    QMenu menu;
    QAction* version = menu.addAction(QStringLiteral("バージョン情報"));
    // The exporter is driven directly, with no bus involved.
    DBusMenuExporter exporter(&menu);
    QSignalSpy triggered(version, &QAction::triggered);
    // This reads parent 0 to depth 1 with no property filter. value(0) gives a default item if the
    // layout has no children.
    const int id = exporter.layout(0, 1, {}).children.value(0).id;
    // All 1500 clicks arrive before the event loop runs once, so the exporter must fold them into
    // one trigger.
    for (int i = 0; i < 1500; ++i)
        exporter.event(id, QStringLiteral("clicked"));
    ASSERT_TRUE(triggered.wait(5000));
    // Any further queued triggers are flushed, so the count below covers every one the flood could
    // cause.
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered.count(), 1);

    // A click after the first trigger has run is a new click and triggers again.
    exporter.event(id, QStringLiteral("clicked"));
    ASSERT_TRUE(triggered.wait(5000));
    EXPECT_EQ(triggered.count(), 2);
    // After 1501 clicks the exporter still holds two items, so repeated clicks add no entries.
    EXPECT_EQ(exporter.itemCount(), 2);
}

// Run from its build folder, the program's own icons are a hicolor theme
// beside it, which the item names to panels.
TEST(HicolorIcons, TheBuildFolderHoldsTheProgramsIconsAsATheme)
{
    // TESSA_BUILD_DIR comes from the build, so this test reads the real generated icons.
    HicolorIcons icons(HicolorIcons::programIconDirs(QStringLiteral(TESSA_BUILD_DIR)));
    // The path is cleaned so it compares equal to what locate returns.
    const QString folder = QDir::cleanPath(QStringLiteral(TESSA_BUILD_DIR "/icons"));
    for (const QString name : {"tessa", "tessa-connected", "tessa-connected-blink"}) {
        EXPECT_EQ(icons.locate(name), folder) << name.toStdString();
        // Every icon must have a PNG at each size a panel draws, as well as the theme entry locate
        // found.
        for (const char* size : {"16x16", "22x22", "24x24", "32x32", "48x48"})
            EXPECT_TRUE(QFileInfo::exists(folder + "/hicolor/" + size + "/apps/" + name + ".png"))
                << size << " " << name.toStdString();
    }
    // An unknown icon gives an empty path, not an error.
    EXPECT_EQ(icons.locate(QStringLiteral("no-such-icon")), QString());

    // Installed under a prefix of its own: the share folder of the prefix.
    QTemporaryDir prefix;
    // This copies the layout of an install, prefix/share/icons/hicolor, with one scalable icon.
    const QString apps = prefix.filePath("share/icons/hicolor/scalable/apps");
    ASSERT_TRUE(QDir().mkpath(apps));
    ASSERT_TRUE(QFile::copy(folder + "/hicolor/scalable/apps/tessa.svg", apps + "/tessa.svg"));
    // Starting from prefix/bin, programIconDirs must lead to the prefix's share/icons folder.
    EXPECT_EQ(HicolorIcons(HicolorIcons::programIconDirs(prefix.filePath("bin")))
                  .locate(QStringLiteral("tessa")),
              prefix.filePath("share/icons"));
}
