/*
 * Tests how MdMain starts and shuts down against a FakePlatform. Main runs an optional splash
 * callback and then a controller callback. ReleaseAll writes each service's settings section and
 * then the options. A settings file that cannot be saved is reported on stderr at once, and in a
 * message box that is posted for later. The fake clock, profile and message box record sleeps,
 * writes, flushes and shown boxes for the checks.
 */
#include "app/MdMain.h"

#include "accounting/c_Time.h"
#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"
#include "shell/ShellPresets.h"
#include "support/FakeInfoPopups.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// One splash timing: whether the settings turn the splash off, how long the splash callback takes,
// and the sleep Main is expected to add.
struct SplashCase {
    bool splashOff;
    int splashTakesMs;
    std::int64_t expectedSleep;
};

class MdMainSplashTest : public ::testing::TestWithParam<SplashCase> {};

} // namespace

TEST_P(MdMainSplashTest, SplashStaysUpAtLeastOneSecond)
{
    const SplashCase c = GetParam();
    FakePlatform fake;
    // In the off case the common file holds Splash=True; otherwise it is empty and the splash
    // runs.
    fake.profile.files["/app/tsDef.ini"] = c.splashOff ? "[DEF]\r\nSplash=True\r\n" : "";
    MdMain md(fake.services(), "/app", std::make_unique<FakeInfoPopups>(fake.clock));
    int splashes = 0;
    bool controller = false;
    md.Main({[&] {
                 ++splashes;
                 // Advancing the fake clock makes the splash take that long.
                 fake.clock.advanceMs(c.splashTakesMs);
             },
             [&] {
                 controller = true;
                 EXPECT_TRUE(md.Time); // services exist before the controller
             }});
    EXPECT_EQ(splashes, c.splashOff ? 0 : 1);
    // Main sleeps for the rest of one second after the splash: 1000 - 300 = 700, none after 1500,
    // the full 1000 after 0, and none when there is no splash.
    EXPECT_EQ(fake.clock.slept, c.expectedSleep);
    EXPECT_TRUE(controller);
}

INSTANTIATE_TEST_SUITE_P(Timing, MdMainSplashTest,
                         ::testing::Values(SplashCase{false, 300, 700}, SplashCase{false, 1500, 0},
                                           SplashCase{false, 0, 1000}, SplashCase{true, 0, 0}));

TEST(MdMain, ReleaseAllSavesServicesThenOptionsOnce)
{
    FakePlatform fake;
    MdMain md(fake.services(), "/app/", std::make_unique<FakeInfoPopups>(fake.clock));
    md.Main();
    // A 90-second query tick gives CTIME something to save.
    md.Time->StartQueryTick(0);
    fake.clock.advanceSeconds(90);
    md.Time->EndQueryTick();
    md.ReleaseAll();
    // The second call must not save again; only one flush is expected.
    md.ReleaseAll();
    // Each service's section, in the order of release, then the options with UserDEF last.
    QStringList sections;
    // Collapses the write log (file|section|key) into runs of the same section.
    for (const QString& w : fake.profile.writes) {
        const QString section = w.section('|', 1, 1);
        if (sections.isEmpty() || sections.last() != section)
            sections << section;
    }
    // DEF appears twice because UserDEF is written on its own after the other option sections.
    EXPECT_EQ(sections, (QStringList{"CTIME", "CTEL", "CPRB", "CTCLOSE", "CVPLAN", "CLOG", "CVOL",
                                     "ShellEXEC", "DEF", "FOPT", "EFRM", "DEF"}));
    EXPECT_EQ(md.Store->GetIniString("ShellEXEC", "BwAdd", ""), ShellPresets::defaultStartPage());
    EXPECT_EQ(md.Store->GetIniString("ShellEXEC", "NC", ""), "False");
    const qsizetype now = fake.profile.writes.indexOf("/app/tsDef.ini|DEF|Now");
    // From DEF|Now to the end there are 15 writes: the options of one save.
    EXPECT_EQ(fake.profile.writes.size() - now, 15);
    EXPECT_EQ(fake.profile.writes.last(), "/app/tsDef.ini|DEF|UserDEF");
    // One save of the whole set, after its last write.
    EXPECT_EQ(fake.profile.flushes, 1);
    EXPECT_EQ(fake.profile.log.last(), "flush");
    // The time sum is written as a moment after its epoch, so 90 seconds shows as 00:01:30.
    EXPECT_EQ(md.Store->GetIniString("CTIME", "Sum", ""), "1900/01/01 00:01:30");
    EXPECT_EQ(md.Store->GetIniString("DEF", "Now", ""), "2026/01/01 00:01:30");
}

TEST(MdMain, PerUserOptionTurnedOnDuringARunMovesTheWholeSave)
{
    FakePlatform fake;
    MdMain md(fake.services(), "/app/", std::make_unique<FakeInfoPopups>(fake.clock));
    md.Main();
    // Turning the option on after the load sends every write but the last to the per-user file;
    // the flag itself goes to the common file, which then holds only that key.
    md.AppOptions.UserDEF = true;
    md.ReleaseAll();
    for (const QString& w : fake.profile.writes.mid(0, fake.profile.writes.size() - 1))
        EXPECT_TRUE(w.startsWith("/app/tarotsDef.ini|")) << w.toStdString();
    EXPECT_EQ(fake.profile.writes.last(), "/app/tsDef.ini|DEF|UserDEF");
    EXPECT_EQ(md.Store->commonFile(), "/app/tsDef.ini");
    EXPECT_EQ(fake.profile.files["/app/tsDef.ini"], "[DEF]\r\nUserDEF=True\r\n");
}

TEST(MdMain, StartRemovesStaleTemporariesAndTellsWhenTheSettingsCannotBeSaved)
{
    FakePlatform fake;
    // The fake fails any write to the common file with this message.
    fake.profile.problems.insert("/app/tsDef.ini", "Is a directory");
    MdMain md(fake.services(), "/app/", std::make_unique<FakeInfoPopups>(fake.clock));
    testing::internal::CaptureStderr();
    bool controller = false;
    qsizetype boxesBeforeController = -1;
    // The splash lets events run while it is up; the box must still wait for
    // the controller, or the watching would not start until it is answered.
    md.Main({[] {},
             [&] {
                 controller = true;
                 boxesBeforeController = fake.messageBox.shown.size();
             }});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(controller);
    // No box is shown before the controller callback runs.
    EXPECT_EQ(boxesBeforeController, 0);
    // Main tidies stale temporaries for the common file, the per-user file and the history file.
    EXPECT_EQ(fake.profile.tidied,
              (QStringList{"/app/tsDef.ini", "/app/tarotsDef.ini", "/app/MnLog.ini"}));
    EXPECT_EQ(err, "tessa: the settings cannot be saved to /app/tsDef.ini: Is a directory\n");
    EXPECT_TRUE(fake.messageBox.shown.isEmpty()); // the start is not held up by a box
    // The box arrives only once posted events are delivered.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(fake.messageBox.shown[0].text.startsWith(
        "設定ファイルに保存できません。\r\n/app/tsDef.ini\r\nIs a directory\r\n"));
    EXPECT_EQ(fake.messageBox.shown[0].style, MessageBoxService::Exclamation);
    EXPECT_EQ(fake.messageBox.shown[0].title, "Tessa");
}

// While a tick runs the boxes are held: the settings notice waits for its end.
TEST(MdMain, TheSettingsNoticeWaitsForTheTickToEnd)
{
    FakePlatform fake;
    fake.profile.problems.insert("/app/tsDef.ini", "Is a directory");
    MdMain md(fake.services(), "/app/", std::make_unique<FakeInfoPopups>(fake.clock));
    testing::internal::CaptureStderr();
    md.Main({{}, [&] { md.MessageBoxes.hold(); }}); // as if a tick were running
    testing::internal::GetCapturedStderr();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
    // Releasing lets the held notice be shown at the next delivery.
    md.MessageBoxes.release();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(fake.messageBox.shown[0].text.startsWith("設定ファイルに保存できません。"));
}

TEST(MdMain, NoWordWhenTheSettingsCanBeSaved)
{
    FakePlatform fake;
    MdMain md(fake.services(), "/app/", std::make_unique<FakeInfoPopups>(fake.clock));
    // CheckSettingsFile returns true when the file can be saved, and posts no box.
    EXPECT_TRUE(md.CheckSettingsFile());
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.messageBox.shown.isEmpty());
}
