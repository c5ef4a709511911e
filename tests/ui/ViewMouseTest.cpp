/*
 * Checks how mouse input on the two views becomes actions. A parameterised table drives the pure
 * ViewMouse::onPress mapping from area, pressed button and held buttons. Fixtures then click named
 * child widgets of frmNMain and frmEMain and read back what the FakeViewHost recorded: popup menu
 * positions, options openings, hides to the tray, volume choices and address-menu settings.
 * Children are found by object name through part(), so renaming a child widget breaks these tests.
 */
#include "FakeViewHost.h"

#include "ui/ViewMouse.h"
#include "ui/frmEMain.h"
#include "ui/frmNMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ViewMouse::Action;
using ViewMouse::Area;

// One row of the mapping: the button the event reports, the set of buttons down at that moment,
// and the action onPress must return for the area.
struct PressCase {
    Area area;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Action expected;
};

class PressMapping : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressMapping, GivesTheAction)
{
    const PressCase& c = GetParam();
    EXPECT_EQ(ViewMouse::onPress(c.area, c.button, c.held), c.expected);
}

// Rows of note: a held right button turns a left press on the icon or the charge frame into the
// right-button action, and a middle press with right held on a panel still gives IpMenu; a middle
// press alone gives None everywhere it is listed.
INSTANTIATE_TEST_SUITE_P(
    Views, PressMapping,
    ::testing::Values(
        PressCase{Area::Background, Qt::RightButton, Qt::RightButton, Action::MainMenu},
        PressCase{Area::Background, Qt::LeftButton, Qt::LeftButton, Action::Drag},
        PressCase{Area::Background, Qt::MiddleButton, Qt::MiddleButton, Action::None},
        PressCase{Area::Icon, Qt::RightButton, Qt::RightButton, Action::Options},
        PressCase{Area::Icon, Qt::LeftButton, Qt::LeftButton, Action::Hide},
        // A press that includes the right button counts as a right press.
        PressCase{Area::Icon, Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Action::Options},
        PressCase{Area::Icon, Qt::MiddleButton, Qt::MiddleButton, Action::None},
        PressCase{Area::Panel, Qt::RightButton, Qt::RightButton, Action::IpMenu},
        PressCase{Area::Panel, Qt::MiddleButton, Qt::MiddleButton | Qt::RightButton,
                  Action::IpMenu},
        PressCase{Area::Panel, Qt::LeftButton, Qt::LeftButton, Action::Drag},
        PressCase{Area::Charges, Qt::RightButton, Qt::RightButton, Action::SwitchCharges},
        PressCase{Area::Charges, Qt::LeftButton, Qt::LeftButton | Qt::RightButton,
                  Action::SwitchCharges},
        PressCase{Area::Charges, Qt::LeftButton, Qt::LeftButton, Action::Drag},
        PressCase{Area::Charges, Qt::MiddleButton, Qt::MiddleButton, Action::None}));

// ASSERT cannot return from a function that returns a value, so a missing name is reported with
// EXPECT and null is handed back to the caller.
QWidget* part(QWidget& view, const char* name)
{
    auto* w = view.findChild<QWidget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class NormalViewMouse : public ::testing::Test {
protected:
    // The clock is fixed so that panels showing time and date give known text, 05:06 and
    // 2026/03/04.
    NormalViewMouse() : view(host)
    {
        host.platform.clock.set(DateTime::fromCivil(2026, 3, 4, 5, 6, 7));
        view.show();
    }
    // Hides the address menu a test may have left open before the view goes.
    ~NormalViewMouse() override { view.ipMenu()->hide(); }

    FakeViewHost host;
    frmNMain view;
};

TEST_F(NormalViewMouse, RightPressOnAPanelOpensTheAddressMenu)
{
    // The menu is hidden before each panel, so its being visible afterwards proves this click
    // opened it.
    for (const char* panel : {"Panels0", "Panels1", "Panels2"}) {
        view.ipMenu()->hide();
        QTest::mouseClick(part(view, panel), Qt::RightButton);
        EXPECT_TRUE(view.ipMenu()->isVisible()) << panel;
    }
    // The address menu belongs to the view: the host's popup menu and options are never asked for.
    EXPECT_TRUE(host.popupMenuAt.isEmpty());
    EXPECT_EQ(host.optionsOpened, 0);
}

TEST_F(NormalViewMouse, AddressMenuOpensLeftOfThePointer)
{
    QWidget* panel = part(view, "Panels2");
    // Clicked at (5, 5) inside the panel; the menu's right edge must lie at or left of that point
    // in screen coordinates.
    QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(5, 5));
    const QPoint pointer = panel->mapToGlobal(QPoint(5, 5));
    EXPECT_LE(view.ipMenu()->geometry().right(), pointer.x());
}

TEST_F(NormalViewMouse, RightPressOnTheIconOpensTheOptions)
{
    QTest::mouseClick(part(view, "imgIcon"), Qt::RightButton);
    EXPECT_EQ(host.optionsOpened, 1);
    EXPECT_TRUE(host.popupMenuAt.isEmpty());
}

TEST_F(NormalViewMouse, LeftPressOnTheIconHidesTheView)
{
    QTest::mouseClick(part(view, "imgIcon"), Qt::LeftButton);
    EXPECT_EQ(host.hiddenToTray, 1);
    EXPECT_EQ(host.optionsOpened, 0);
}

TEST_F(NormalViewMouse, RightPressElsewhereOpensTheMainMenuAtThePointer)
{
    // The charge frame (fra1 and its labels) switches to the data volume instead.
    const char* parts[] = {"client",  "lbl0",    "lbl1", "lbl7", "lbl8",
                           "lblOut0", "lblOut2", "fra0", "fra2", "fra4"};
    // Each part is right-clicked at (2, 3) of its own; the host must record that point mapped to
    // the screen, so a menu placed at the view's corner would fail.
    for (const char* name : parts) {
        QWidget* w = part(view, name);
        QTest::mouseClick(w, Qt::RightButton, {}, QPoint(2, 3));
        ASSERT_FALSE(host.popupMenuAt.isEmpty()) << name;
        EXPECT_EQ(host.popupMenuAt.last(), w->mapToGlobal(QPoint(2, 3))) << name;
    }
    // Exactly one popup per part listed, none from anywhere else.
    EXPECT_EQ(host.popupMenuAt.size(), int(std::size(parts)));
    EXPECT_FALSE(view.ipMenu()->isVisible());
}

TEST_F(NormalViewMouse, RightPressOnTheChargeFrameSwitchesToTheVolumeAndBack)
{
    const auto text = [this](const char* name) {
        return qobject_cast<QLabel*>(part(view, name))->text();
    };
    // Charges 120, 1800 and 40 and three volumes are handed over first; the volume call's fourth
    // argument is left empty.
    view.ViewCtrlRight(QStringLiteral("120"), QStringLiteral("1800"), QStringLiteral("40"));
    view.ViewCtrlVolume(QStringLiteral("12.3 MB"), QStringLiteral("1.20 MB"),
                        QStringLiteral("1.23 GB"), {});
    EXPECT_EQ(text("lblOut3"), "120"); // charges shown until switched
    // Each round clicks twice, so it ends showing charges again and the next part starts from the
    // same state.
    for (const char* name : {"fra1", "lbl5", "lbl4", "lbl6", "lblOut3", "lblOut4", "lblOut5"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(part(view, name), Qt::RightButton);
        EXPECT_TRUE(view.chargesShowVolume());
        EXPECT_EQ(text("lblOut3"), "12.3 MB");
        EXPECT_EQ(text("lblOut4"), "1.20 MB");
        EXPECT_EQ(text("lblOut5"), "1.23 GB");
        EXPECT_EQ(text("lbl5"), QStringLiteral("今回↓："));
        EXPECT_EQ(text("lbl6"), QStringLiteral("月累計："));
        // Charges given meanwhile wait until the frame shows them again.
        view.ViewCtrlRight(QStringLiteral("130"));
        EXPECT_EQ(text("lblOut3"), "12.3 MB");
        QTest::mouseClick(part(view, name), Qt::RightButton);
        EXPECT_FALSE(view.chargesShowVolume());
        EXPECT_EQ(text("lblOut3"), "130");
        EXPECT_EQ(text("lblOut4"), "1800");
        EXPECT_EQ(text("lbl4"), QStringLiteral("ﾌﾟﾛﾊﾞｲﾀﾞ："));
    }
    // Seven parts at two clicks each give 14 choices handed to the host; the first is true, the
    // switch to volume.
    EXPECT_EQ(host.volumeSet.size(), 14); // the choice is handed on to be remembered
    EXPECT_TRUE(host.volumeSet.first());
    EXPECT_TRUE(host.popupMenuAt.isEmpty());
}

TEST(NormalViewVolume, AViewOpensAsTheRememberedChoiceSays)
{
    FakeViewHost host;
    // The remembered choice is set before construction, since the view reads it while loading.
    host.volume = true;
    frmNMain view(host);
    EXPECT_TRUE(view.chargesShowVolume());
    // No volume has been given yet, so the figure shows a dash.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("lblOut3"))->text(), QStringLiteral("—"));
}

TEST_F(NormalViewMouse, LeftPressOnALabelNeitherHidesNorOpensMenus)
{
    // A left press on a label or panel starts no hide and no menu.
    QTest::mouseClick(part(view, "lblOut0"), Qt::LeftButton);
    QTest::mouseClick(part(view, "Panels0"), Qt::LeftButton);
    EXPECT_EQ(host.hiddenToTray, 0);
    EXPECT_TRUE(host.popupMenuAt.isEmpty());
    EXPECT_FALSE(view.ipMenu()->isVisible());
}

TEST_F(NormalViewMouse, AddressMenuCheckMarkShowsTheOption)
{
    auto* show = view.ipMenu()->findChild<QAction*>(QStringLiteral("mnuIPONOFF0"));
    ASSERT_NE(show, nullptr);
    // The check mark is read from host.ip each time the menu opens, so both states are tried on
    // the same view.
    for (bool on : {true, false}) {
        host.ip = on;
        QTest::mouseClick(part(view, "Panels1"), Qt::RightButton);
        EXPECT_EQ(show->isChecked(), on);
        view.ipMenu()->hide();
    }
}

TEST_F(NormalViewMouse, TurningTheAddressOffShowsTimeAndDateAtOnce)
{
    auto* show = view.ipMenu()->findChild<QAction*>(QStringLiteral("mnuIPONOFF0"));
    host.ip = true;
    QTest::mouseClick(part(view, "Panels1"), Qt::RightButton);
    // Triggering unchecks the option: false is handed to the host, and the panels at once show the
    // fixed clock, its seconds 07 dropped from the time.
    show->trigger();
    EXPECT_EQ(host.getIPSet, QList<bool>{false});
    EXPECT_EQ(qobject_cast<QLabel*>(part(view, "Panels1"))->text(), QStringLiteral("05:06"));
    EXPECT_EQ(qobject_cast<QLabel*>(part(view, "Panels2"))->text(), QStringLiteral("2026/03/04"));
}

TEST_F(NormalViewMouse, TurningTheAddressOnBlanksBothPanels)
{
    auto* show = view.ipMenu()->findChild<QAction*>(QStringLiteral("mnuIPONOFF0"));
    // Panel texts are set first so that Panels0 can be seen to keep its status while the other two
    // are blanked.
    view.ViewCtrlPanel("Ready", "05:06", "2026/03/04");
    host.ip = false;
    QTest::mouseClick(part(view, "Panels0"), Qt::RightButton);
    show->trigger();
    EXPECT_EQ(host.getIPSet, QList<bool>{true});
    EXPECT_EQ(qobject_cast<QLabel*>(part(view, "Panels1"))->text(), QString());
    EXPECT_EQ(qobject_cast<QLabel*>(part(view, "Panels2"))->text(), QString());
    EXPECT_EQ(qobject_cast<QLabel*>(part(view, "Panels0"))->text(), QStringLiteral("Ready"));
}

TEST_F(NormalViewMouse, ListingOpensTheAddressWindowOwnedByTheView)
{
    auto* list = view.ipMenu()->findChild<QAction*>(QStringLiteral("mnuIPONOFF2"));
    ASSERT_NE(list, nullptr);
    list->trigger();
    // The address window must be opened with this view as its owner.
    EXPECT_EQ(host.enumIPOwners, QList<QWidget*>{&view});
}

class EasyViewMouse : public ::testing::Test {
protected:
    // No clock is set here: these tests read no date or time.
    EasyViewMouse() : view(host) { view.show(); }
    FakeViewHost host;
    frmEMain view;
};

TEST_F(EasyViewMouse, DoubleClickOnAlarmExtendsIt)
{
    // A double-click on lbl0 extends the alarm exactly once.
    QTest::mouseDClick(part(view, "lbl0"), Qt::LeftButton);
    EXPECT_EQ(host.alarmExtended, 1);
}

TEST_F(EasyViewMouse, OtherLabelsIgnoreDoubleClicks)
{
    for (const char* name : {"lbl1", "lbl7", "lblOut0", "lblOut1", "fra0"})
        QTest::mouseDClick(part(view, name), Qt::LeftButton);
    EXPECT_EQ(host.alarmExtended, 0);
}

// Right on the icon opens options, right on lblOut1 and on fra2 each open the main menu, and left
// on the icon hides: one, two and one.
TEST_F(EasyViewMouse, IconAndMenusAsInTheNormalView)
{
    QTest::mouseClick(part(view, "imgIcon"), Qt::RightButton);
    QTest::mouseClick(part(view, "lblOut1"), Qt::RightButton);
    QTest::mouseClick(part(view, "fra2"), Qt::RightButton);
    QTest::mouseClick(part(view, "imgIcon"), Qt::LeftButton);
    EXPECT_EQ(host.optionsOpened, 1);
    EXPECT_EQ(host.popupMenuAt.size(), 2);
    EXPECT_EQ(host.hiddenToTray, 1);
}

} // namespace
