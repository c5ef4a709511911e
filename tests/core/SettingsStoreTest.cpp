#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"
#include "platform/ini/IniProfile.h"

#include <QFile>
#include <QTemporaryDir>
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

// Byte counts keep all 64 bits' digits; days are written as the day alone, and
// a stored time of day is dropped on reading.
TEST_F(SettingsStoreTest, ByteCountsAndDays)
{
    store.putBytes("S", "B", 9007199254740993ULL);
    store.putDay("S", "D", DateTime::fromCivil(2025, 3, 4, 10, 11, 12));
    EXPECT_EQ(file("tsDef.ini"), "[S]\r\nB=9007199254740993\r\nD=2025/03/04\r\n");
    EXPECT_EQ(store.getBytes("S", "B", 7), 9007199254740993ULL);
    EXPECT_EQ(store.getDay("S", "D"), DateTime::fromCivil(2025, 3, 4));

    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nB=-1\r\nD=no date\r\nT=2025/3/4 10:11:12\r\n";
    EXPECT_EQ(store.getBytes("S", "B", 7), 7u);
    EXPECT_EQ(store.getBytes("S", "Missing", 7), 7u);
    EXPECT_EQ(store.getDay("S", "D"), std::nullopt);
    EXPECT_EQ(store.getDay("S", "Missing"), std::nullopt);
    EXPECT_EQ(store.getDay("S", "T"), DateTime::fromCivil(2025, 3, 4));
}

// Read in another form and written back in Tessa's, a count or a day is no
// change of Tessa's: another program's later value stays.
TEST_F(SettingsStoreTest, ByteCountsAndDaysReadInAnotherFormAreNoChange)
{
    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nB= 007\r\nD=2025/3/4 10:00:00\r\n";
    EXPECT_EQ(store.getBytes("S", "B", 0), 7u);
    EXPECT_EQ(store.getDay("S", "D"), DateTime::fromCivil(2025, 3, 4));
    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nB=8\r\nD=2025/05/06\r\n";
    testing::internal::CaptureStderr();
    store.putBytes("S", "B", 7);
    store.putDay("S", "D", DateTime::fromCivil(2025, 3, 4));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(file("tsDef.ini"), "[S]\r\nB=8\r\nD=2025/05/06\r\n");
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

// Another program changes the file between Tessa's read at the start and its
// save at the end. Tessa's write keeps the other program's value unless Tessa
// changed the key itself; when both did, Tessa's value wins and stderr says so.
TEST_F(SettingsStoreTest, AnotherProgramsChangesSurviveTheSaveUnlessTessaChangedTheKeyToo)
{
    struct Case {
        const char* what;
        QByteArray before; // the file at Tessa's read
        QByteArray other;  // the file after the other program's edit; empty: none
        QString written;   // what Tessa writes at the end
        QByteArray after;  // the file after Tessa's write
        bool toldOnStderr;
    };
    const Case cases[] = {
        {"nobody changed it", "[S]\r\nK=1\r\n", {}, "1", "[S]\r\nK=1\r\n", false},
        {"Tessa changed it", "[S]\r\nK=1\r\n", {}, "2", "[S]\r\nK=2\r\n", false},
        {"missing, Tessa writes the default", "[S]\r\n", {}, "15", "[S]\r\nK=15\r\n", false},
        {"the other program changed it", "[S]\r\nK=1\r\n", "[S]\r\nK=5\r\n", "1", "[S]\r\nK=5\r\n",
         false},
        {"both changed it", "[S]\r\nK=1\r\n", "[S]\r\nK=5\r\n", "2", "[S]\r\nK=2\r\n", true},
        {"both changed it alike", "[S]\r\nK=1\r\n", "[S]\r\nK=2\r\n", "2", "[S]\r\nK=2\r\n", false},
        {"the other program added it", "[S]\r\n", "[S]\r\nK=20\r\n", "15", "[S]\r\nK=20\r\n",
         false},
        {"the other program removed it", "[S]\r\nK=1\r\nL=x\r\n", "[S]\r\nL=x\r\n", "1",
         "[S]\r\nL=x\r\n", false},
        {"a value \"Default\" nobody changed",
         "[S]\r\nK=Default\r\n",
         {},
         "15",
         "[S]\r\nK=15\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform own;
        SettingsStore s(own.profile, "/app", "taro", userDef);
        own.profile.files["/app/tsDef.ini"] = c.before;
        EXPECT_FALSE(s.GetIniString("S", "K", "15").isEmpty());
        if (!c.other.isEmpty())
            own.profile.files["/app/tsDef.ini"] = c.other;
        testing::internal::CaptureStderr();
        s.PutIniString("S", "K", c.written);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(own.profile.files["/app/tsDef.ini"], c.after);
        EXPECT_EQ(err.find("[S] K") != std::string::npos, c.toldOnStderr) << err;
    }
}

// What Tessa last wrote counts as what it has seen: writing the same value
// again keeps a change made after that write. A number read in another form
// ("15.0") and written back in Tessa's ("15") is no change of Tessa's.
TEST_F(SettingsStoreTest, AKeyIsComparedWithWhatTessaLastReadOrWrote)
{
    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nK=1\r\nR=15.0\r\nF=true\r\n";
    EXPECT_EQ(store.getWhole("S", "K", 0), 1);
    EXPECT_EQ(store.getReal("S", "R", 0), 15.0);
    EXPECT_TRUE(store.getFlag("S", "F", false));
    store.putWhole("S", "K", 2);
    fake.profile.files["/app/tsDef.ini"] = "[S]\r\nK=7\r\nR=20\r\nF=False\r\n";
    testing::internal::CaptureStderr();
    store.putWhole("S", "K", 2);
    store.putReal("S", "R", 15.0);
    store.putFlag("S", "F", true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(file("tsDef.ini"), "[S]\r\nK=7\r\nR=20\r\nF=False\r\n");
}

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// On the real files: an editor saves the file while Tessa runs, once before
// Tessa's end-of-run save and once in the middle of it, after Tessa's first
// write and before the save reaches the disk.
TEST(SettingsStoreOnDisk, AnotherProgramsEditsAreKeptBySaveAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tsDef.ini");
    writeFile(path,
              "[CTIME]\r\nCount=2\r\nLimitDBL=15\r\n[ShellEXEC]\r\nBwAdd=http://a.example/\r\n"
              "[CTEL]\r\nSum=0\r\n");
    IniProfile profile{Codepage("UTF-8")};
    const bool userDef = false;
    SettingsStore store(profile, dir.path(), "taro", userDef);
    EXPECT_EQ(store.getWhole("CTIME", "Count", 0), 2);
    EXPECT_EQ(store.getReal("CTIME", "LimitDBL", 15), 15);
    EXPECT_EQ(store.GetIniString("ShellEXEC", "BwAdd", "http://home.example/"),
              "http://a.example/");
    EXPECT_EQ(store.getWhole("CTEL", "Sum", 0), 0);

    writeFile(path,
              "[CTIME]\r\nCount=10\r\nLimitDBL=20\r\n[ShellEXEC]\r\nBwAdd=http://b.example/\r\n"
              "[CTEL]\r\nSum=0\r\n");
    testing::internal::CaptureStderr();
    {
        SettingsStore::OneSave save(store);
        store.putWhole("CTIME", "Count", 3);
        store.putReal("CTIME", "LimitDBL", 15);
        writeFile(path,
                  "[CTIME]\r\nCount=10\r\nLimitDBL=20\r\n[ShellEXEC]\r\nBwAdd=http://b.example/\r\n"
                  "[CTEL]\r\nSum=40\r\n");
        store.PutIniString("ShellEXEC", "BwAdd", "http://a.example/");
        store.putWhole("CTEL", "Sum", 0, true);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(path), "[CTIME]\r\nCount=3\r\nLimitDBL=20\r\n[ShellEXEC]\r\n"
                              "BwAdd=http://b.example/\r\n[CTEL]\r\nSum=40\r\n");
    EXPECT_NE(err.find("[CTIME] Count"), std::string::npos) << err;
    EXPECT_EQ(err.find("LimitDBL"), std::string::npos) << err;
    EXPECT_EQ(err.find("BwAdd"), std::string::npos) << err;
}
