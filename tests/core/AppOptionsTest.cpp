#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

class AppOptionsTest : public ::testing::Test {
protected:
    FakePlatform fake;
    AppOptionsRecord options;
    SettingsStore store{fake.profile, "/app/", "taro", options.UserDEF};
};

} // namespace

TEST_F(AppOptionsTest, MissingFileGivesDefaults)
{
    options.load(store);
    EXPECT_FALSE(options.Splash || options.Log || options.GetIP || options.WndPos ||
                 options.MnthLog || options.StartUp || options.Connect || options.UserDEF ||
                 options.Start || options.AutoE || options.Rest || options.T_Pop || options.P_Pop);
    EXPECT_EQ(options.LogFN, "/app/MyLog.log");
}

TEST_F(AppOptionsTest, PerUserFlagInTheCommonFileSendsEverythingElseToTheUsersFile)
{
    fake.profile.files["/app/tsDef.ini"] = "[DEF]\r\nUserDEF=true\r\nSplash=True\r\n";
    fake.profile.files["/app/tarotsDef.ini"] = "[DEF]\r\nSplash=False\r\n[EFRM]\r\nRest=-1\r\n"
                                               "[FOPT]\r\nLog=yes\r\nLogFN=/tmp/x.log\r\n";
    options.load(store);
    EXPECT_TRUE(options.UserDEF);
    EXPECT_FALSE(options.Splash);
    EXPECT_TRUE(options.Rest);
    EXPECT_FALSE(options.Log); // "yes" is no flag: the default
    EXPECT_EQ(options.LogFN, "/tmp/x.log");

    fake.profile.writes.clear();
    options.save(store, "2026/12/12 10:00:00");
    ASSERT_EQ(fake.profile.writes.size(), 15);
    EXPECT_EQ(fake.profile.writes.first(), "/app/tarotsDef.ini|DEF|Now");
    EXPECT_EQ(fake.profile.writes.last(), "/app/tsDef.ini|DEF|UserDEF");
    EXPECT_EQ(fake.profile.writes.filter("/app/tsDef.ini").size(), 1);
    EXPECT_EQ(fake.profile.flushes, 1);
    EXPECT_TRUE(options.UserDEF);
    EXPECT_EQ(fake.profile.files["/app/tsDef.ini"], "[DEF]\r\nUserDEF=True\r\nSplash=True\r\n");
}

TEST_F(AppOptionsTest, SavedOptionsReadBackUnchanged)
{
    options.Splash = options.GetIP = options.T_Pop = options.AutoE = true;
    options.LogFN = QString::fromUtf8("/home/太郎/接続.log");
    options.save(store, "now");
    AppOptionsRecord again;
    SettingsStore other{fake.profile, "/app/", "taro", again.UserDEF};
    again.load(other);
    EXPECT_TRUE(again.Splash && again.GetIP && again.T_Pop && again.AutoE);
    EXPECT_FALSE(again.Log || again.Rest || again.UserDEF);
    EXPECT_EQ(again.LogFN, options.LogFN);
}

// A value longer than a read gives back is cut; the beginning of a longer
// path names another file, so the default log file is taken instead.
TEST_F(AppOptionsTest, ALogPathCutAtTheReadLimitGivesTheDefault)
{
    const QString whole = "/tmp/" + QString(506, u'a'); // 511 bytes: still whole
    const QString cut = whole + "/MyLog.log";
    for (const auto& [stored, expected] :
         {std::pair{whole, whole}, std::pair{cut, QString("/app/MyLog.log")}}) {
        fake.profile.files["/app/tsDef.ini"] = "[FOPT]\r\nLogFN=" + stored.toUtf8() + "\r\n";
        options.load(store);
        EXPECT_EQ(options.LogFN, expected) << stored.size();
    }
}

TEST_F(AppOptionsTest, TheNotificationChoiceIsWrittenOnlyOnceMade)
{
    const QByteArray before = "[FOPT]\r\nLog=True\r\n";
    fake.profile.files["/app/tsDef.ini"] = before;
    options.load(store);
    EXPECT_FALSE(options.Notify);
    options.save(store, "now");
    EXPECT_TRUE(fake.profile.writes.filter("|FOPT|Notify").isEmpty());
    EXPECT_FALSE(fake.profile.files["/app/tsDef.ini"].contains("Notify"));

    options.Notify = true;
    options.save(store, "now");
    EXPECT_TRUE(fake.profile.files["/app/tsDef.ini"].contains("Notify=True\r\n"));
    AppOptionsRecord again;
    SettingsStore other{fake.profile, "/app/", "taro", again.UserDEF};
    again.load(other);
    EXPECT_TRUE(again.Notify);
    // Back to boxes: the key stays, saying so.
    options.Notify = false;
    options.save(store, "now");
    EXPECT_TRUE(fake.profile.files["/app/tsDef.ini"].contains("Notify=False\r\n"));
}
