/*
 * Tests how AppOptionsRecord loads and saves through a SettingsStore on a fake profile, where a
 * UserDEF flag in the common file sends every other option to a per-user file. readAgain builds a
 * second record and store over the same fake files, as the next run would, so a test can check
 * that what one save writes loads back unchanged. The fake records each write as file|section|key
 * and counts flushes.
 */
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

class AppOptionsTest : public ::testing::Test {
protected:
    FakePlatform fake;
    AppOptionsRecord options;
    // The store is given the record's UserDEF, which decides which file the other options go to.
    SettingsStore store{fake.profile, "/app/", "taro", options.UserDEF};

    // The options as the next run reads them.
    AppOptionsRecord readAgain()
    {
        AppOptionsRecord again;
        SettingsStore other{fake.profile, "/app/", "taro", again.UserDEF};
        again.load(other);
        return again;
    }
};

} // namespace

TEST_F(AppOptionsTest, MissingFileGivesDefaults)
{
    options.load(store);
    // With no file, every flag is off.
    EXPECT_FALSE(options.Splash || options.Log || options.GetIP || options.WndPos ||
                 options.MnthLog || options.StartUp || options.Connect || options.UserDEF ||
                 options.Start || options.AutoE || options.Rest || options.T_Pop || options.P_Pop);
    // The default log file lies in the application directory.
    EXPECT_EQ(options.LogFN, "/app/MyLog.log");
}

TEST_F(AppOptionsTest, PerUserFlagInTheCommonFileSendsEverythingElseToTheUsersFile)
{
    // UserDEF is read from the common file, where lowercase true is accepted; everything else
    // comes from the per-user file, so Splash reads False.
    fake.profile.files["/app/tsDef.ini"] = "[DEF]\r\nUserDEF=true\r\nSplash=True\r\n";
    fake.profile.files["/app/tarotsDef.ini"] = "[DEF]\r\nSplash=False\r\n[EFRM]\r\nRest=-1\r\n"
                                               "[FOPT]\r\nLog=yes\r\nLogFN=/tmp/x.log\r\n";
    options.load(store);
    EXPECT_TRUE(options.UserDEF);
    EXPECT_FALSE(options.Splash);
    // Rest=-1 reads as on.
    EXPECT_TRUE(options.Rest);
    EXPECT_FALSE(options.Log); // "yes" is no flag: the default
    EXPECT_EQ(options.LogFN, "/tmp/x.log");

    fake.profile.writes.clear();
    options.save(store, "2026/12/12 10:00:00");
    // One save makes 15 writes: 14 to the per-user file starting with DEF|Now, then UserDEF to the
    // common file, then a single flush.
    ASSERT_EQ(fake.profile.writes.size(), 15);
    EXPECT_EQ(fake.profile.writes.first(), "/app/tarotsDef.ini|DEF|Now");
    EXPECT_EQ(fake.profile.writes.last(), "/app/tsDef.ini|DEF|UserDEF");
    EXPECT_EQ(fake.profile.writes.filter("/app/tsDef.ini").size(), 1);
    EXPECT_EQ(fake.profile.flushes, 1);
    EXPECT_TRUE(options.UserDEF);
    // The common file's Splash=True is left as it was.
    EXPECT_EQ(fake.profile.files["/app/tsDef.ini"], "[DEF]\r\nUserDEF=True\r\nSplash=True\r\n");
}

TEST_F(AppOptionsTest, SavedOptionsReadBackUnchanged)
{
    options.Splash = options.GetIP = options.T_Pop = options.AutoE = true;
    options.LogFN = QString::fromUtf8("/home/太郎/接続.log");
    options.save(store, "now");
    const AppOptionsRecord again = readAgain();
    EXPECT_TRUE(again.Splash && again.GetIP && again.T_Pop && again.AutoE);
    EXPECT_FALSE(again.Log || again.Rest || again.UserDEF);
    EXPECT_EQ(again.LogFN, options.LogFN);
}

// A value longer than a read gives back is cut; the beginning of a longer
// path names another file, so the default log file is taken instead.
TEST_F(AppOptionsTest, ALogPathCutAtTheReadLimitGivesTheDefault)
{
    // 5 + 506 = 511 bytes comes back whole; appending /MyLog.log makes 521, beyond what a read
    // returns, so the cut value gives way to the default.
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
    // Without the key, the choice is off and unmade.
    EXPECT_FALSE(options.Notify);
    options.save(store, "now");
    // An unmade choice writes no Notify key.
    EXPECT_TRUE(fake.profile.writes.filter("|FOPT|Notify").isEmpty());
    EXPECT_FALSE(fake.profile.files["/app/tsDef.ini"].contains("Notify"));

    options.Notify = true;
    options.save(store, "now");
    EXPECT_TRUE(fake.profile.files["/app/tsDef.ini"].contains("Notify=True\r\n"));
    const AppOptionsRecord again = readAgain();
    EXPECT_TRUE(again.Notify);
    // Back to boxes: the key stays, saying so.
    options.Notify = false;
    options.save(store, "now");
    EXPECT_TRUE(fake.profile.files["/app/tsDef.ini"].contains("Notify=False\r\n"));
}

// The metered links' choice: nothing written at the defaults, read back as
// written, and a profile's name kept whatever it holds.
TEST_F(AppOptionsTest, TheMeteredLinksAreWrittenOnlyOnceChosenAndReadBack)
{
    fake.profile.files["/app/tsDef.ini"] = "[FOPT]\r\nLog=True\r\n";
    options.load(store);
    // Defaults: NmMetered on and no links chosen.
    EXPECT_TRUE(options.NmMetered);
    EXPECT_TRUE(options.MeteredLinks.empty());
    EXPECT_EQ(options.meteredChoice(), (MeteredChoice{true, {}}));
    options.save(store, "now");
    // At the defaults, no CVLINK key is written.
    EXPECT_TRUE(fake.profile.writes.filter("|CVLINK|").isEmpty());

    options.NmMetered = false;
    // Names holding semicolons, backslashes and colons must come back unchanged.
    options.MeteredLinks = {{"0e6b1f4c-1d2a-4c3b-9e8f-7a6b5c4d3e2f", "ホテル;2F\\Lobby:5G"},
                            {"a1b2c3d4-0000-4000-8000-000000000001", "Dock"}};
    options.save(store, "now");
    EXPECT_TRUE(fake.profile.files["/app/tsDef.ini"].contains("NmMetered=False\r\n"));
    const AppOptionsRecord again = readAgain();
    EXPECT_FALSE(again.NmMetered);
    EXPECT_EQ(again.MeteredLinks, options.MeteredLinks);
    // meteredChoice gives the flag and the links' ids, without their names.
    EXPECT_EQ(again.meteredChoice(), (MeteredChoice{false,
                                                    {"0e6b1f4c-1d2a-4c3b-9e8f-7a6b5c4d3e2f",
                                                     "a1b2c3d4-0000-4000-8000-000000000001"}}));
}
