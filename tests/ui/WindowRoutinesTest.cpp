#include "fakes/FakePlatform.h"
#include "platform/qt/QtMessageBox.h"
#include "ui/vx3defmd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

TEST(WindowRoutines, FitInScreenArithmetic)
{
    const QSize screen(1024, 768);
    struct Case {
        QRect in;
        QPoint out;
    };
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

// A window of a kind that exists once: a second opening brings it forward,
// hidden or not; a window that is gone is none.
TEST(WindowRoutines, BringForwardShowsTheOpenWindowOnly)
{
    EXPECT_FALSE(vx3defmd::BringForward(nullptr));
    auto window = std::make_unique<QWidget>();
    const QPointer<QWidget> open = window.get();
    EXPECT_TRUE(vx3defmd::BringForward(open));
    EXPECT_TRUE(window->isVisible());
    window.reset();
    EXPECT_FALSE(vx3defmd::BringForward(open));
}

TEST(WindowRoutines, MessageBoxTitleAndFallback)
{
    using Box = MessageBoxService;
    FakePlatform fake;
    fake.messageBox.setNextAnswer(Box::Yes);
    EXPECT_EQ(vx3defmd::ApiMsgBox(fake.messageBox, "q?", Box::YesNo | Box::Question), Box::Yes);
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_EQ(fake.messageBox.shown[0].title, "Tessa");
    EXPECT_EQ(fake.messageBox.shown[0].style, 36);

    fake.messageBox.setNextAnswer(Box::Failed);
    EXPECT_EQ(vx3defmd::ApiMsgBox(fake.messageBox, "x", Box::Information, "Own"), Box::Failed);
    ASSERT_EQ(fake.messageBox.shown.size(), 3);
    EXPECT_EQ(fake.messageBox.shown[1].title, "Own");
    EXPECT_EQ(fake.messageBox.shown[2].text,
              QString::fromUtf8("API MessageBox の呼び出しに失敗\r\nリソース不足？"));
    EXPECT_EQ(fake.messageBox.shown[2].title, "Error");
    EXPECT_EQ(fake.messageBox.shown[2].style, 64);

    // Taken down by the program's end: no answer, and no fallback either.
    fake.messageBox.setNextAnswer(Box::Unanswered);
    EXPECT_EQ(vx3defmd::ApiMsgBox(fake.messageBox, "q?", Box::YesNo), Box::Unanswered);
    EXPECT_EQ(fake.messageBox.shown.size(), 4);
}

// The splash closes and deletes itself about three seconds after the start,
// whatever is open then. A box it appeared over must live on and be answered.
TEST(WindowRoutines, ABoxOutlivesTheWindowItAppearedOver)
{
    QtMessageBox boxes;
    auto* splash = new QWidget;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QTimer::singleShot(100, splash, &QWidget::close);
    bool ownerGone = false;
    QObject::connect(splash, &QObject::destroyed, [&] { ownerGone = true; });
    QTimer::singleShot(400, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && ownerGone)
            box->button(QMessageBox::Yes)->click();
        else if (box)
            box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(vx3defmd::ApiMsgBox(boxes, "q?", MessageBoxService::YesNo, {}, splash),
              MessageBoxService::Yes);
    EXPECT_TRUE(ownerGone);
}
