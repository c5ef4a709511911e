/*
 * Tests the vx3defmd window routines: the arithmetic that moves a rectangle back onto a screen,
 * the top-most switch on a live widget, and the message box wrapper driven through a fake platform
 * whose box records each box shown and returns a preset answer.
 */
#include "core/vx3defmd.h"
#include "platform/fake/FakePlatform.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowRoutines, FitInScreenArithmetic)
{
    const QSize screen(1024, 768);
    struct Case {
        QRect in;
        QPoint out;
    };
    // Past the right or bottom edge the box is centred on that axis, (1024-200)/2 = 412 and
    // (768-100)/2 = 334; past the left or top edge its corner goes to the screen's middle, 512 or
    // 384.
    const Case cases[] = {
        {{100, 100, 200, 100}, {100, 100}}, // inside: unchanged
        {{844, 50, 200, 100}, {412, 50}},   // 20 px past the right edge: centred across
        {{-30, 50, 200, 100}, {512, 50}},   // left edge off: to the middle of the screen
        {{100, -5, 200, 100}, {100, 384}},  // top edge off
        {{100, 700, 200, 100}, {100, 334}}, // bottom edge off: centred down
        {{0, 0, 1100, 100}, {-38, 0}},      // wider than the screen: centred, negative left
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx3defmd::fitInScreenRect(c.in, screen).topLeft(), c.out) << c.in.x();
}

TEST(WindowRoutines, TopMostKeepsPositionAndVisibility)
{
    QWidget w;
    w.move(40, 50);
    w.show();
    vx3defmd::SetTopMost(&w, true);
    EXPECT_TRUE(vx3defmd::isTopMost(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(40, 50));
    vx3defmd::SetTopMost(&w, false);
    EXPECT_FALSE(vx3defmd::isTopMost(&w));
    EXPECT_TRUE(w.isVisible());
}

TEST(WindowRoutines, MessageBoxTitleAndFallback)
{
    FakePlatform fake;
    fake.messageBox.setNextAnswer(6);
    EXPECT_EQ(vx3defmd::ApiMsgBox(fake.messageBox, "q?", 36), 6);
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_EQ(fake.messageBox.shown[0].title, "Tessa");
    EXPECT_EQ(fake.messageBox.shown[0].style, 36);

    // An answer of 0 is taken as a failed call: the wrapper returns it and raises a second box
    // titled Error, with the same style, telling of the failure.
    fake.messageBox.setNextAnswer(0);
    EXPECT_EQ(vx3defmd::ApiMsgBox(fake.messageBox, "x", 64, "Own"), 0);
    ASSERT_EQ(fake.messageBox.shown.size(), 3);
    EXPECT_EQ(fake.messageBox.shown[1].title, "Own");
    EXPECT_EQ(fake.messageBox.shown[2].text,
              QString::fromUtf8("API MessageBox の呼び出しに失敗\r\nリソース不足？"));
    EXPECT_EQ(fake.messageBox.shown[2].title, "Error");
    EXPECT_EQ(fake.messageBox.shown[2].style, 64);
}
