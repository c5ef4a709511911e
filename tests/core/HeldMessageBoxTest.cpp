#include "core/HeldMessageBox.h"
#include "fakes/FakeMessageBox.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_TRUE(platform.shown.isEmpty());
    boxes.release();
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
    EXPECT_TRUE(platform.shown.isEmpty());
}
