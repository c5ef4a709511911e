/*
 * Tests NtfyIcon against FakeTray, which records icons, menus, adds and removes under keys of the
 * owner's address and the uid. sniAdd registers an icon, and sniModify fills its zero or empty
 * arguments from the added ones and writes them back. sniDelete removes the icon, and the
 * destructor removes what sniDelete did not. With no tray, the icon waits with its latest picture
 * and tip and shows once the tray appears. Tips are cut to 63 UTF-16 units by tipRule without
 * splitting a surrogate pair.
 */
#include "monitor/NtfyIcon.h"
#include "fakes/FakeTray.h"

#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString kWatching = QStringLiteral("監視中");

// Each call builds a new pixmap, so each picture has its own cache key and shows() can tell the
// pictures apart.
QIcon solid(Qt::GlobalColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

class NtfyIconTest : public ::testing::Test {
protected:
    // gtest builds fixtures with no arguments, so the default true gives a tray;
    // NtfyIconWithoutTray passes false.
    explicit NtfyIconTest(bool trayAvailable = true) : tray(trayAvailable) {}

    NtfyIcon::IconSource source()
    {
        // An id not in pictures gives a null QIcon; the lambda holds this, so the NtfyIcon must
        // not outlive the fixture.
        return [this](std::int32_t id) { return pictures.value(id); };
    }
    // The tray keys icons and menus by this address together with the uid.
    quintptr ownerKey() const { return reinterpret_cast<quintptr>(&owner); }
    const FakeTray::Icon& shown(int id = 0) { return tray.icons.at({ownerKey(), id}); }
    bool shows(int picture, int id = 0)
    {
        // Compares cache keys, so a match means the very QIcon from pictures reached the tray, not
        // merely a similar image.
        return shown(id).icon.cacheKey() == pictures.value(picture).cacheKey();
    }

    QMap<int, QIcon> pictures{
        {101, solid(Qt::gray)}, {102, solid(Qt::green)}, {103, solid(Qt::darkGreen)}};
    QObject owner;
    FakeTray tray;
};

class NtfyIconWithoutTray : public NtfyIconTest {
protected:
    NtfyIconWithoutTray() : NtfyIconTest(false) {}
};

} // namespace

TEST(NtfyIconTipRule, KeepsAtMostSixtyThreeCharacters)
{
    const QString a70(70, u'a');
    const QString kanji70(70, u'監');
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {a70, a70.left(63)},
        {QString(64, u'b'), QString(63, u'b')},
        {QString(63, u'c'), QString(63, u'c')},
        {kanji70, kanji70.left(63)},
        {QString(), QString()},
        // A character of two UTF-16 halves at the limit is dropped whole.
        {QString(62, u'd') + QStringLiteral("😀") + QString(5, u'e'), QString(62, u'd')},
    };
    // In the emoji case, 62 units of 'd' are followed by the emoji's two halves at units 62 and
    // 63. A cut at 63 would keep one half, so only the 62 'd' remain. Strings of 63 units or
    // fewer, and the empty string, pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(NtfyIcon::tipRule(c.in), c.out) << c.in.toStdString();
}

TEST_F(NtfyIconTest, AddShowsPictureAndTip)
{
    NtfyIcon ntfy(tray, source());
    // A nonzero return means the tray took the icon.
    EXPECT_NE(ntfy.sniAdd(&owner, 0, 101, kWatching), 0);
    ASSERT_EQ(tray.icons.size(), 1u);
    EXPECT_TRUE(shows(101));
    EXPECT_EQ(shown().tip, kWatching);
    EXPECT_FALSE(ntfy.deleted());
}

TEST_F(NtfyIconTest, AddWithoutOwnerAddsNothing)
{
    NtfyIcon ntfy(tray, source());
    // A null owner is refused before the tray is asked, so no add is counted.
    EXPECT_EQ(ntfy.sniAdd(nullptr, 0, 101, kWatching), 0);
    EXPECT_TRUE(tray.icons.empty());
    EXPECT_EQ(tray.adds, 0);
}

TEST_F(NtfyIconTest, LongTipIsCutOnAddAndModify)
{
    NtfyIcon ntfy(tray, source());
    // The tip is 70 units long; each kanji counts as one unit, the same as an ASCII letter.
    const QString tip70 = QString(10, u'接') + QString(60, u'x');
    ntfy.sniAdd(&owner, 0, 101, tip70);
    EXPECT_EQ(shown().tip, tip70.left(63));
    EXPECT_EQ(ntfy.tips(), tip70.left(63));

    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    std::int32_t icon = 102;
    QString tip = QString(70, u'y');
    ntfy.sniModify(wnd, uid, icon, tip);
    EXPECT_EQ(shown().tip, QString(63, u'y'));
    EXPECT_EQ(tip, QString(63, u'y')) << "the caller's tip is cut too";
    EXPECT_EQ(ntfy.tips(), tip70.left(63)) << "the tip kept from sniAdd does not change";
}

TEST_F(NtfyIconTest, ModifyReplacesZeroArgumentsAlsoInTheCallersVariables)
{
    NtfyIcon ntfy(tray, source());
    // uid 7 here, so the filled-in uid can be told apart from the 0 passed.
    ntfy.sniAdd(&owner, 7, 101, kWatching);

    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    std::int32_t icon = 0;
    QString tip;
    // A null wnd, a zero uid and icon, and an empty tip are each replaced by the values given to
    // sniAdd. The replacements are written back through the references.
    EXPECT_NE(ntfy.sniModify(wnd, uid, icon, tip), 0);
    EXPECT_EQ(wnd, &owner);
    EXPECT_EQ(uid, 7);
    EXPECT_EQ(icon, 101);
    EXPECT_EQ(tip, kWatching);
    EXPECT_TRUE(shows(101, 7));
    EXPECT_EQ(shown(7).tip, kWatching);
}

TEST_F(NtfyIconTest, EmptyOrNulTipRestoresTheTipOfAdd)
{
    NtfyIcon ntfy(tray, source());
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    std::int32_t icon = 102;
    QString tip = QStringLiteral("0000:00:05");
    ntfy.sniModify(wnd, uid, icon, tip);
    EXPECT_EQ(shown().tip, QStringLiteral("0000:00:05"));

    // A null string and one holding only a NUL both count as empty and bring back the tip from
    // sniAdd.
    for (const QString& empty : {QString(), QString(QChar(u'\0'))}) {
        QString t = empty;
        ntfy.sniModify(wnd, uid, icon, t);
        EXPECT_EQ(t, kWatching);
        EXPECT_EQ(shown().tip, kWatching);
    }
}

TEST_F(NtfyIconTest, ModifyChangesThePicture)
{
    NtfyIcon ntfy(tray, source());
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    for (const int picture : {102, 103, 102, 101}) {
        QObject* wnd = nullptr;
        std::int32_t uid = 0;
        std::int32_t icon = picture;
        QString tip = QStringLiteral("t");
        ntfy.sniModify(wnd, uid, icon, tip);
        EXPECT_TRUE(shows(picture)) << picture;
    }
}

TEST_F(NtfyIconTest, ModifyOfAnotherIconFailsAtTheTray)
{
    NtfyIcon ntfy(tray, source());
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    // The tray has no icon under another owner's key, so sniModify gives 0 and picture 101 stays.
    QObject other;
    QObject* wnd = &other;
    std::int32_t uid = 0;
    std::int32_t icon = 102;
    QString tip = QStringLiteral("x");
    EXPECT_EQ(ntfy.sniModify(wnd, uid, icon, tip), 0);
    EXPECT_TRUE(shows(101));
}

TEST_F(NtfyIconTest, EndOfInstanceRemovesTheIconUnlessDeleted)
{
    {
        // Leaving this scope runs the destructor, which removes the added icon.
        NtfyIcon ntfy(tray, source());
        ntfy.sniAdd(&owner, 0, 101, kWatching);
    }
    EXPECT_TRUE(tray.icons.empty());
    EXPECT_EQ(tray.removes, 1);

    {
        NtfyIcon ntfy(tray, source());
        ntfy.sniAdd(&owner, 0, 101, kWatching);
        QObject* wnd = nullptr;
        std::int32_t uid = 0;
        // sniDelete marks the instance deleted and writes the owner back into wnd. The destructor
        // then removes nothing more.
        EXPECT_NE(ntfy.sniDelete(wnd, uid), 0);
        EXPECT_EQ(wnd, &owner);
        EXPECT_TRUE(ntfy.deleted());
        EXPECT_TRUE(tray.icons.empty());
    }
    EXPECT_EQ(tray.removes, 2) << "no second removal at the end";
}

TEST_F(NtfyIconTest, EndWithoutAddRemovesNothing)
{
    {
        // Nothing was added, so the destructor has nothing to remove.
        NtfyIcon ntfy(tray, source());
    }
    EXPECT_TRUE(tray.icons.empty());
}

TEST_F(NtfyIconTest, PressesOnTheIconReachTheController)
{
    NtfyIcon ntfy(tray, source());
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    QSignalSpy left(&ntfy, &NtfyIcon::leftPressed);
    QSignalSpy right(&ntfy, &NtfyIcon::rightPressed);

    // Only presses under this owner and uid 0 are signalled, so the presses for other and for uid
    // 1 are ignored. The right press passes its point as the signal's first argument.
    tray.pressLeft(ownerKey(), 0);
    tray.pressRight(ownerKey(), 0, QPoint(640, 1000));
    QObject other;
    tray.pressLeft(reinterpret_cast<quintptr>(&other), 0);
    tray.pressLeft(ownerKey(), 1);

    EXPECT_EQ(left.count(), 1);
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right.at(0).at(0).toPoint(), QPoint(640, 1000));

    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    // Once deleted, the icon no longer forwards presses.
    ntfy.sniDelete(wnd, uid);
    tray.pressLeft(ownerKey(), 0);
    EXPECT_EQ(left.count(), 1) << "a removed icon has no presses";
}

// A tray that draws menus gets the program's menu with the icon, also when the
// icon had to wait for the tray, and says before it shows it.
TEST_F(NtfyIconWithoutTray, TrayThatDrawsMenusGetsTheMenuWithTheIcon)
{
    // A menu set before sniAdd, while no tray exists, is kept and handed to the tray together with
    // the icon when the tray appears.
    NtfyIcon ntfy(tray, source());
    QMenu menu;
    ntfy.setMenu(&menu);
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    EXPECT_TRUE(tray.menus.empty());
    tray.appear();
    ASSERT_EQ(tray.menus.size(), 1u);
    EXPECT_EQ(tray.menus.at({ownerKey(), 0}), &menu);

    QSignalSpy opening(&ntfy, &NtfyIcon::menuAboutToShow);
    tray.openMenu(ownerKey(), 0);
    tray.openMenu(ownerKey(), 1);
    EXPECT_EQ(opening.count(), 1) << "only the menu of this icon";
}

TEST_F(NtfyIconTest, MenuSetAfterTheIconReachesTheTray)
{
    NtfyIcon ntfy(tray, source());
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    QMenu menu;
    ntfy.setMenu(&menu);
    EXPECT_EQ(tray.menus.at({ownerKey(), 0}), &menu);
    // A null menu is forwarded as well and replaces the earlier one.
    ntfy.setMenu(nullptr);
    EXPECT_EQ(tray.menus.at({ownerKey(), 0}), nullptr);
}

TEST_F(NtfyIconWithoutTray, IconWaitsForTheTrayWithItsLatestPictureAndTip)
{
    NtfyIcon ntfy(tray, source());
    QSignalSpy missing(&ntfy, &NtfyIcon::trayMissing);
    QSignalSpy appeared(&ntfy, &NtfyIcon::trayAppeared);

    // With no tray, sniAdd gives 0 and emits trayMissing once.
    EXPECT_EQ(ntfy.sniAdd(&owner, 0, 101, kWatching), 0);
    EXPECT_FALSE(ntfy.trayAvailable());
    EXPECT_TRUE(tray.icons.empty());
    EXPECT_EQ(missing.count(), 1);

    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    std::int32_t icon = 102;
    QString tip = QString(70, u't');
    // sniModify also gives 0 here, but it still cuts the tip in place and updates what the waiting
    // icon will show.
    EXPECT_EQ(ntfy.sniModify(wnd, uid, icon, tip), 0);
    EXPECT_EQ(tip, QString(63, u't'));
    EXPECT_TRUE(tray.icons.empty());

    // appear() shows the waiting icon with picture 102 and the cut tip, and emits trayAppeared.
    tray.appear();
    EXPECT_TRUE(ntfy.trayAvailable());
    EXPECT_EQ(appeared.count(), 1);
    ASSERT_EQ(tray.icons.size(), 1u);
    EXPECT_TRUE(shows(102));
    EXPECT_EQ(shown().tip, QString(63, u't'));

    icon = 103;
    tip = QStringLiteral("0000:01:00");
    // After the tray has appeared, modifications reach it directly and raise no further
    // trayMissing.
    EXPECT_NE(ntfy.sniModify(wnd, uid, icon, tip), 0);
    EXPECT_TRUE(shows(103));
    EXPECT_EQ(shown().tip, QStringLiteral("0000:01:00"));
    EXPECT_EQ(missing.count(), 1);
}

TEST_F(NtfyIconWithoutTray, SaysOnceThatThereIsNoTray)
{
    NtfyIcon ntfy(tray, source());
    QSignalSpy missing(&ntfy, &NtfyIcon::trayMissing);
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    ntfy.sniDelete(wnd, uid);
    // A delete and a second add, still without a tray, do not emit trayMissing again.
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    EXPECT_EQ(missing.count(), 1);
}

TEST_F(NtfyIconWithoutTray, IconRemovedBeforeATrayAppearsNeverShows)
{
    {
        NtfyIcon ntfy(tray, source());
        // The icon never reached a tray, so the destructor counts no removal.
        ntfy.sniAdd(&owner, 0, 101, kWatching);
    }
    EXPECT_EQ(tray.removes, 0) << "nothing reached a tray";

    NtfyIcon ntfy(tray, source());
    ntfy.sniAdd(&owner, 0, 101, kWatching);
    QObject* wnd = nullptr;
    std::int32_t uid = 0;
    // Deleted while waiting, the icon is dropped and is not shown when the tray appears later.
    ntfy.sniDelete(wnd, uid);
    tray.appear();
    EXPECT_TRUE(tray.icons.empty());
}
