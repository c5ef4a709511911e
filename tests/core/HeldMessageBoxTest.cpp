#include "core/HeldMessageBox.h"
#include "fakes/FakeMessageBox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// What the event loop delivers next: the showing the last release posted.
void runEventLoop()
{
    QCoreApplication::sendPostedEvents();
}

QStringList texts(const FakeMessageBox& boxes)
{
    QStringList out;
    for (const auto& b : boxes.shown)
        out.append(b.text);
    return out;
}

} // namespace

TEST(HeldMessageBox, NoticesWaitForTheReleaseQuestionsDoNot)
{
    using Box = MessageBoxService;
    FakeMessageBox platform;
    HeldMessageBox boxes(platform);
    EXPECT_EQ(boxes.show("before", Box::Information, "Tessa", nullptr), Box::Ok);
    boxes.hold();
    platform.setNextAnswer(Box::No);
    EXPECT_EQ(boxes.show("Err:1", Box::Stop, "Tessa", nullptr), Box::Ok);
    EXPECT_EQ(boxes.show("disconnect?", Box::YesNo | Box::Question, "Tessa", nullptr), Box::No);
    EXPECT_EQ(boxes.show("Err:2", Box::Stop, "Own", nullptr), Box::Ok);
    EXPECT_EQ(texts(platform), (QStringList{"before", "disconnect?"}));
    boxes.release();
    // Not from inside the handler that released: its timer could not fall due
    // while the box is open.
    EXPECT_EQ(texts(platform), (QStringList{"before", "disconnect?"}));
    runEventLoop();
    EXPECT_EQ(texts(platform), (QStringList{"before", "disconnect?", "Err:1", "Err:2"}));
    EXPECT_EQ(platform.shown[3].title, "Own");
    EXPECT_EQ(platform.shown[3].style, Box::Stop);
    EXPECT_FALSE(boxes.held());
}

// While a kept box is open the next tick holds, raises a box and releases:
// that box comes after the open one, not inside it.
TEST(HeldMessageBox, ABoxKeptWhileOthersAreShownComesAfterThem)
{
    FakeMessageBox platform;
    HeldMessageBox boxes(platform);
    QStringList openWhenShown;
    QStringList open;
    platform.onShow = [&] {
        openWhenShown.append(open.join('+'));
        if (platform.shown.size() == 1) {
            open.append("first");
            boxes.hold();
            boxes.show("third", MessageBoxService::Stop, "Tessa", nullptr);
            boxes.release();
            open.clear();
        }
    };
    boxes.hold();
    boxes.hold(); // holds nest
    boxes.show("first", MessageBoxService::Stop, "Tessa", nullptr);
    boxes.show("second", MessageBoxService::Stop, "Tessa", nullptr);
    boxes.release();
    runEventLoop();
    EXPECT_TRUE(platform.shown.isEmpty());
    boxes.release();
    runEventLoop();
    EXPECT_EQ(texts(platform), (QStringList{"first", "second", "third"}));
    EXPECT_EQ(openWhenShown, (QStringList{"", "", ""}));
}

TEST(HeldMessageBox, KeptBoxesCanBeDroppedWhenNobodyIsThere)
{
    FakeMessageBox platform;
    HeldMessageBox boxes(platform);
    boxes.hold();
    boxes.show("Err:5", MessageBoxService::Stop, "Tessa", nullptr);
    EXPECT_EQ(boxes.releaseUnshown(), QStringList{"Err:5"});
    boxes.hold();
    boxes.release();
    runEventLoop();
    EXPECT_TRUE(platform.shown.isEmpty());
}

// A notice raised again while the same one is open or waiting is not stacked;
// once it has been answered it is raised again. Questions are always asked.
TEST(HeldMessageBox, ANoticeIsNotRaisedAgainUntilItIsAnswered)
{
    using Box = MessageBoxService;
    FakeMessageBox platform;
    HeldMessageBox boxes(platform);
    QList<int> answersInside;
    platform.onShow = [&] {
        if (platform.shown.size() != 1)
            return;
        boxes.hold(); // a tick while the box is open
        answersInside.append(boxes.show("Err:21", Box::Stop, "Tessa", nullptr));
        answersInside.append(boxes.show("Err:28", Box::Stop, "Tessa", nullptr));
        answersInside.append(boxes.show("Err:28", Box::Stop, "Tessa", nullptr));
        boxes.release();
        answersInside.append(boxes.show("Err:21", Box::Stop, "Tessa", nullptr));
        answersInside.append(boxes.show("Err:21", Box::Information, "Tessa", nullptr));
        answersInside.append(boxes.show("Err:21?", Box::YesNo | Box::Question, "Tessa", nullptr));
    };
    testing::internal::CaptureStderr();
    boxes.hold();
    boxes.show("Err:21", Box::Stop, "Tessa", nullptr);
    boxes.show("Err:21", Box::Stop, "Tessa", nullptr);
    boxes.release();
    runEventLoop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answersInside, (QList<int>{Box::Ok, Box::Ok, Box::Ok, Box::Ok, Box::Ok, Box::Ok}));
    EXPECT_EQ(texts(platform), (QStringList{"Err:21", "Err:21", "Err:21?", "Err:28"}));
    EXPECT_EQ(platform.shown[1].style, Box::Information); // another kind of box
    // Each repeat is noted, so nothing goes unsaid.
    size_t notes = 0;
    for (size_t at = err.find("again"); at != std::string::npos; at = err.find("again", at + 1))
        ++notes;
    EXPECT_EQ(notes, 4u) << err;

    platform.onShow = nullptr;
    boxes.show("Err:21", Box::Stop, "Tessa", nullptr);
    EXPECT_EQ(texts(platform).last(), "Err:21");
}
