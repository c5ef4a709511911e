#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    FakePlatform fake;
    bool userDef = false;
    SettingsStore store{fake.profile, "/app", "taro", userDef};

    QByteArray file(const QString& name) const { return fake.profile.files.value("/app/" + name); }
};

} // namespace

TEST_F(SettingsStoreTest, DefaultRuleForMissingEmptyAndDefaultValues)
{
    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nEmpty=\r\nD=Default\r\nd=x\r\nLower=default\r\n";
    EXPECT_EQ(store.GetIniString("S", "Missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetIniString("S", "Missing", ""), "");
    EXPECT_EQ(store.GetIniString("S", "Missing", QString(QChar(0))), QString(QChar(0)));
    EXPECT_EQ(store.GetIniString("S", "Empty", "dflt"), "");
    EXPECT_EQ(store.GetIniString("S", "D", "dflt"), "dflt");
    EXPECT_EQ(store.GetIniString("S", "Lower", "dflt"), "default");
}

TEST_F(SettingsStoreTest, NulCharactersAreRemoved)
{
    fake.profile.files["/app/tsDef.ini"] = QByteArray("[S]\r\nK=a\0b\r\n", 12);
    EXPECT_EQ(store.GetIniString("S", "K", ""), "ab");
}

TEST_F(SettingsStoreTest, PerUserFileFollowsTheFlagAtEveryAccess)
{
    store.PutIniString("A", "k", "common");
    userDef = true;
    store.PutIniString("A", "k", "mine");
    EXPECT_EQ(store.GetIniString("A", "k", ""), "mine");
    EXPECT_EQ(file("tarotsDef.ini"), "[A]\r\nk=mine\r\n");
    EXPECT_EQ(file("tsDef.ini"), "[A]\r\nk=common\r\n");
    userDef = false;
    EXPECT_EQ(store.GetIniString("A", "k", ""), "common");
}

TEST_F(SettingsStoreTest, UnknownUserGivesUnderscoreFileAndAppDirGetsItsSlash)
{
    bool on = true;
    SettingsStore nameless(fake.profile, "/app", QString(), on);
    EXPECT_EQ(nameless.GetLoginUser(), "_");
    EXPECT_EQ(nameless.currentFile(), "/app/_tsDef.ini");
    SettingsStore cut(fake.profile, "/", QString("ab") + QChar(0) + "cd", on);
    EXPECT_EQ(cut.GetLoginUser(), "ab");
    EXPECT_EQ(cut.GetAppDir(), "/");
    EXPECT_EQ(cut.currentFile(), "/abtsDef.ini");
}

TEST_F(SettingsStoreTest, TypedValuesRoundTripAndUnconvertibleTextsCountAsMissing)
{
    store.putFlag("S", "F", true);
    store.putWhole("S", "N", -1);
    store.putReal("S", "R", 0.5);
    store.putDateTime("S", "T", DateTime::fromCivil(1900, 1, 1));
    EXPECT_TRUE(store.getFlag("S", "F", false));
    EXPECT_EQ(store.getWhole("S", "N", 7), -1);
    EXPECT_EQ(store.getReal("S", "R", 7), 0.5);
    EXPECT_EQ(store.getDateTime("S", "T", DateTime()), DateTime::fromCivil(1900, 1, 1));
    EXPECT_EQ(file("tsDef.ini"), "[S]\r\nF=True\r\nN=-1\r\nR=0.5\r\nT=1900/01/01 00:00:00\r\n");

    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nF=yes\r\nN=\r\nR=abc\r\nT=no date\r\n";
    EXPECT_TRUE(store.getFlag("S", "F", true));
    EXPECT_FALSE(store.getFlag("S", "F", false));
    EXPECT_EQ(store.getWhole("S", "N", 7), 7);
    EXPECT_EQ(store.getReal("S", "R", 15), 15);
    EXPECT_EQ(store.getDateTime("S", "T", DateTime::sumEpoch()), DateTime::sumEpoch());
}

TEST_F(SettingsStoreTest, FlushIsPassedOn)
{
    store.PutIniString("S", "K", "v", true);
    store.PutIniString("S", "K", "w");
    EXPECT_EQ(fake.profile.flushes, 1);
    store.FlushIni();
    EXPECT_EQ(fake.profile.flushes, 2);
}

// A save made of several flushes (the objects' sections at the end) reaches
// the file in one flush, after the last of its writes.
TEST_F(SettingsStoreTest, OneSaveHoldsItsFlushesBackAndMakesOne)
{
    {
        SettingsStore::OneSave save(store);
        store.putWhole("CTEL", "Sum", 10, true);
        {
            SettingsStore::OneSave inner(store);
            store.putWhole("CTCLOSE", "DOpt", 1, true);
        }
        store.PutIniString("DEF", "UserDEF", "False");
        EXPECT_TRUE(store.FlushIni());
        EXPECT_EQ(fake.profile.flushes, 0);
    }
    EXPECT_EQ(fake.profile.log,
              (QStringList{"CTEL/Sum=10", "CTCLOSE/DOpt=1", "DEF/UserDEF=False", "flush"}));
    {
        SettingsStore::OneSave nothing(store);
    }
    EXPECT_EQ(fake.profile.flushes, 1); // no flush asked, none made
}

TEST_F(SettingsStoreTest, SaveProblemsOfBothFilesWhileThePerUserFlagIsOn)
{
    EXPECT_EQ(store.saveProblem(), std::nullopt);
    fake.profile.problems.insert("/app/tsDef.ini", "Permission denied");
    EXPECT_EQ(store.saveProblem(), "Permission denied");
    userDef = true; // DEF / UserDEF still goes to the common file
    EXPECT_EQ(store.saveProblem(), "Permission denied");
    fake.profile.problems.insert("/app/tarotsDef.ini", "Is a directory");
    EXPECT_EQ(store.saveProblem(), "Is a directory");
    store.removeStaleTemporaries();
    EXPECT_EQ(fake.profile.tidied, (QStringList{"/app/tsDef.ini", "/app/tarotsDef.ini"}));
}
