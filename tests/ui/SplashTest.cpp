/*
 * Checks the splash window's closing rules with QTest and gtest: any key or a click on the picture
 * or a label hides it, the check box only toggles the Splash flag of the AppOptionsRecord it was
 * given, and the third Timer1_Timer tick closes it. The fixture declares options before splash, so
 * the record exists before the splash is built over it.
 */
#include "core/AppOptions.h"
#include "ui/AboutInfo.h"
#include "ui/frmSplash.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Splash : public ::testing::Test {
protected:
    // Shown at once, so that every test starts from a visible splash.
    Splash() : splash(options) { splash.show(); }
    AppOptionsRecord options;
    frmSplash splash;
};

TEST_F(Splash, KeyPressClosesIt)
{
    QSignalSpy closed(&splash, &frmSplash::closed);
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(Splash, KeyPressOnTheCheckBoxClosesItToo)
{
    // The Space goes to the check box itself, yet it closes the splash and leaves the option false
    // rather than toggling it.
    QTest::keyClick(splash.checkBox(), Qt::Key_Space);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(options.Splash);
}

TEST_F(Splash, ClickOnThePictureOrALabelClosesIt)
{
    for (const char* name : {"Picture1", "lblVersion", "lblPlatform", "lblMaker", "lblRights"}) {
        // Shown again on each round, because the previous click hid it.
        splash.show();
        auto* w = splash.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(w, Qt::LeftButton);
        EXPECT_FALSE(splash.isVisible()) << name;
    }
}

TEST_F(Splash, CheckBoxSetsTheOptionAndKeepsItOpen)
{
    QCheckBox* box = splash.checkBox();
    EXPECT_EQ(box->text(), QStringLiteral("次回からスプラッシュを表示しない"));
    EXPECT_FALSE(box->isChecked());
    // Two clicks: the first sets the option and leaves the splash open, the second clears it
    // again.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(options.Splash);
    EXPECT_TRUE(splash.isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(options.Splash);
}

TEST_F(Splash, ClosesAtTheThirdTick)
{
    // The slot is called directly, so no real timer is waited for; two ticks leave the splash up.
    splash.Timer1_Timer();
    splash.Timer1_Timer();
    EXPECT_TRUE(splash.isVisible());
    splash.Timer1_Timer();
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(Splash, ShowsTheVersionText)
{
    EXPECT_EQ(splash.versionLabel()->text(), AboutInfo::programVersionText());
}

TEST_F(Splash, CheckBoxTakesThePicturesColour)
{
    QCheckBox* box = splash.checkBox();
    // The box's background role must give the splash's colour, and autoFillBackground must be on
    // for it to be painted.
    EXPECT_EQ(box->palette().color(box->backgroundRole()), splash.backgroundColour());
    EXPECT_TRUE(splash.checkBox()->autoFillBackground());
}

} // namespace
