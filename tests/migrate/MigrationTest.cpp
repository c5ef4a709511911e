/*
 * Tests Migration, which copies old settings from a settings store into tsDef.ini in the
 * application directory (transfer) and then deletes the old section from the store (removeOld).
 * Each step returns an enum and sets one text line, and a separate note explains anything unusual.
 * The store is either a real registry file in one of three formats, read through
 * RegistryFileStore, or FakeAppSettingsStore. The profile is either a UTF-8 IniProfile or
 * FakeProfile. Expected ini bytes are rebuilt from kDefaults plus the changed values. The
 * fixture's run helper calls the two steps in the window's order and keeps the three lines in
 * m_lines.
 */
#include "migrate/Migration.h"
#include "fakes/FakeAppSettingsStore.h"
#include "fakes/FakeProfile.h"
#include "migrate/RegFiles.h"
#include "migrate/TessaLock.h"
#include "platform/ini/Codepage.h"
#include "platform/ini/IniProfile.h"
#include "platform/registry/RegistryFileStore.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Transfer = Migration::Transfer;
using Removal = Migration::Removal;

// A fixed clock: its full time is the default for DEF/Now, and its date at midnight is the default
// for CLOG/ODate.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30, 0));

// Every key the migration writes, in its order, with the value a missing old
// key gives. "@APP@" stands for the application directory.
const std::vector<std::pair<const char*, const char*>> kDefaults = {
    {"[DEF]", nullptr},
    {"eFormTop", "0"},
    {"eFormLeft", "0"},
    {"FormTop", "0"},
    {"FormLeft", "0"},
    {"Connect", "0"},
    {"Now", "2026/12/13 09:30:00"},
    {"Splash", "False"},
    {"UserDEF", "False"},
    {"[CTIME]", nullptr},
    {"Count", "0"},
    {"Sum", "1900/01/01 00:00:00"},
    {"UseRest", "False"},
    {"LimitDBL", "15"},
    {"[CTEL]", nullptr},
    {"Mode", "4"},
    {"AddMin", "3"},
    {"AddMoney", "10"},
    {"tMNIn", "23"},
    {"tMNOut", "8"},
    {"MNAddMin", "4"},
    {"MNAddCost", "10"},
    {"Sum", "0"},
    {"[CPRB]", nullptr},
    {"Mode", "4"},
    {"AddMin", "3"},
    {"AddCost", "10"},
    {"AddLimit", "5000"},
    {"Base", "1800"},
    {"bLimit", "15"},
    {"FixIN", "7"},
    {"FixOut", "22"},
    {"Sum", "0"},
    {"[CTCLOSE]", nullptr},
    {"ConTuinfo", "False"},
    {"ConTuinfoFORTH", "False"},
    {"ReDialog", "False"},
    {"DOpt", "1"},
    {"ArIvStr", "n"},
    {"ArIvValue", "30"},
    {"ArIvNext", "10"},
    {"[CLOG]", nullptr},
    {"ODate", "2026/12/13 00:00:00"},
    {"CLOSEDtf", "False"},
    {"CLOSEDpf", "False"},
    {"CLOSEtsf", "True"},
    {"TCloseBL", "True"},
    {"PCloseBL", "True"},
    {"TCloseDay", "0"},
    {"PCloseDay", "0"},
    {"[ShellEXEC]", nullptr},
    {"NC", "False"},
    {"[FOPT]", nullptr},
    {"Log", "False"},
    {"LogFN", "@APP@MyLog.log"},
    {"MnthLog", "False"},
    {"GetIP", "False"},
    {"WndPos", "False"},
    {"StartUp", "False"},
    {"Connect", "False"},
    {"T_Pop", "False"},
    {"P_Pop", "False"},
    {"[EFRM]", nullptr},
    {"Start", "False"},
    {"AutoE", "False"},
    {"Rest", "False"},
};

// The expected file: the defaults with some values changed, given as
// "SECTION/Key" -> value; "ShellEXEC/BwAdd" is put before NC when given.
QByteArray expectedIni(const QString& appDir, const QHash<QString, QString>& changed = {})
{
    QString out;
    QString section;
    for (const auto& [key, value] : kDefaults) {
        // A null value marks a section header, and mid(1).chopped(1) strips the brackets, for
        // example "[CTIME]" becomes "CTIME".
        if (!value) {
            section = QString::fromLatin1(key).mid(1).chopped(1);
            out += QString::fromLatin1(key) + "\r\n";
            // BwAdd is written only when a case gives it, right after the ShellEXEC header, so it
            // lands before NC.
            if (section == "ShellEXEC" && changed.contains("ShellEXEC/BwAdd"))
                out += "BwAdd=" + changed.value("ShellEXEC/BwAdd") + "\r\n";
            continue;
        }
        // Keys are qualified by their section, so the Sum keys in CTIME, CTEL and CPRB, and the
        // two Connect keys, can each be changed on their own.
        const QString id = section + u'/' + QString::fromLatin1(key);
        QString v = changed.value(id, QString::fromUtf8(value));
        // The placeholder is replaced after the lookup, so changed values may use it too.
        v.replace("@APP@", appDir);
        out += QString::fromLatin1(key) + u'=' + v + "\r\n";
    }
    // Every line ends in CRLF and the text is UTF-8, matching the codepage m_profile is built
    // with.
    return out.toUtf8();
}

class MigrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable temporary directory every path below would be wrong, so the test stops
        // here.
        ASSERT_TRUE(m_dir.isValid());
        // The trailing slash matters because ini() appends the file name directly.
        m_app = m_dir.path() + "/app/";
        QDir().mkpath(m_app);
    }
    QString ini() const { return m_app + "tsDef.ini"; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs both steps as the window does.
    std::pair<Transfer, Removal> run(AppSettingsStore& store, bool tessaRuns = false)
    {
        // A fresh Migration is built on every call, so repeated runs share only m_profile and the
        // files on disk. The last field reports whether the application is running, fixed here to
        // tessaRuns.
        Migration m({store, m_profile, m_app, kNow, [tessaRuns] { return tessaRuns; }});
        const Transfer t = m.transfer();
        const Removal r = m.removeOld();
        // Stored as transfer text, removal text and note, which tests read as m_lines[0], [1] and
        // [2].
        m_lines = {m.transferText(), m.removalText(), m.note()};
        return {t, r};
    }

    QTemporaryDir m_dir;
    QString m_app;
    // UTF-8 output is what expectedIni produces.
    IniProfile m_profile{Codepage("UTF-8")};
    QStringList m_lines;
};

const QString kTransferred = QStringLiteral("レジストリデータを iniファイルに転送しました。");
const QString kDeleted = QStringLiteral("レジストリデータを削除しました。");

// Each kind of store file: the old section carried over (the settings it
// changes from the defaults) and cut out of the file, every other byte kept.
struct StoreFile {
    const char* name;
    const char* file;
    // The exact bytes the store file must have after its old section is cut out.
    const char* without;
    // Picks wineUserReg and the name user.reg, or regExport and old.reg.
    bool wine;
    QHash<QString, QString> changed;
};

// One case per store format, each with its own fixture file and its own values that differ from
// the defaults.
const StoreFile kStoreFiles[] = {
    {"wine",
     "wine/user.reg",
     "wine/user-without-tessa.reg",
     true,
     {{"DEF/eFormTop", "1200"},
      {"DEF/eFormLeft", "3000"},
      {"DEF/FormTop", "1200"},
      {"DEF/FormLeft", "3000"},
      {"DEF/Connect", "3"}, // the entry index; FOPT/Connect stays False
      {"CTIME/Count", "12"},
      {"CTIME/Sum", "1900/01/01 03:00:00"},
      {"CTEL/Mode", "2"},
      {"CPRB/Mode", "2"},
      {"CTEL/Sum", "1234"},
      {"CPRB/Sum", "560"},
      {"CTCLOSE/ConTuinfo", "True"},
      {"CTCLOSE/DOpt", "2"},
      {"CTCLOSE/ArIvValue", "45"},
      {"CLOG/ODate", "2026/11/30 00:00:00"},
      {"CLOG/CLOSEtsf", "False"},
      {"ShellEXEC/BwAdd", "http://example.jp/"},
      {"FOPT/LogFN", QStringLiteral("C:\\ソフト\\表.log")},
      {"FOPT/T_Pop", "True"}}},
    {"regedit4InCp932",
     "regedit4/export.reg",
     "regedit4/export-without-tessa.reg",
     false,
     {{"DEF/eFormTop", "1200"},
      {"DEF/eFormLeft", "3000"},
      {"DEF/FormTop", "1200"},
      {"DEF/FormLeft", "3000"},
      {"CTIME/Sum", "1900/01/01 00:00:02"},
      {"CTEL/Mode", "2"},
      {"CPRB/Mode", "2"},
      {"ShellEXEC/BwAdd", QStringLiteral("http://例え.jp/")},
      {"FOPT/LogFN", QStringLiteral("C:\\ソフト\\表.log")}}},
    {"version5InUtf16",
     "regedit5/export.reg",
     "regedit5/export-without-tessa.reg",
     false,
     {{"CTIME/Count", "12"},
      {"CTIME/Sum", "1900/02/04 17:20:00"},
      {"CTEL/Sum", "77"},
      {"FOPT/LogFN", QStringLiteral("C:\\ソ")}}},
};

// Combines the temporary-directory fixture with one StoreFile parameter per instantiation.
class StoreFileMigration : public MigrationTest, public ::testing::WithParamInterface<StoreFile> {};

TEST_P(StoreFileMigration, IsCarriedOverAndItsSectionDeleted)
{
    const StoreFile& c = GetParam();
    const QString reg = path(c.wine ? "user.reg" : "old.reg");
    const QByteArray bytes = RegFiles::data(c.file);
    // An empty result means the fixture file is absent, and later byte comparisons could then pass
    // on empty data.
    ASSERT_FALSE(bytes.isEmpty()) << c.file;
    RegFiles::write(reg, bytes);
    auto store = c.wine ? RegistryFileStore::wineUserReg(reg) : RegistryFileStore::regExport(reg);
    EXPECT_EQ(run(store), std::make_pair(Transfer::Written, Removal::Deleted));
    // After a clean run, the note is empty.
    EXPECT_EQ(m_lines, QStringList({kTransferred, kDeleted, QString()}));
    EXPECT_EQ(RegFiles::read(ini()), expectedIni(m_app, c.changed));
    // A byte-for-byte comparison: apart from the removed section, every byte of the store must be
    // kept.
    EXPECT_EQ(RegFiles::read(reg), RegFiles::data(c.without));
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Formats, StoreFileMigration, ::testing::ValuesIn(kStoreFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A rewrite of the store that was killed leaves its temporary copy beside the
// file; the next run removes it, unless a live writer holds it locked.
TEST_F(MigrationTest, TemporariesOfAKilledRewriteAreRemovedThoseInUseKept)
{
    for (const bool wine : {true, false}) {
        SCOPED_TRACE(wine ? "wine" : "export");
        QTemporaryDir dir;
        const QString reg = dir.filePath(wine ? "user.reg" : "old.reg");
        const QString name = QFileInfo(reg).fileName();
        RegFiles::write(reg, RegFiles::data(wine ? "wine/user.reg" : "regedit4/export.reg"));
        // Only the store's own name plus ".k1LL3d" is expected to be removed; the locked
        // ".h0ld3n", the other suffixes and the copy belonging to system.reg must all survive.
        for (const QString& other : {name + ".k1LL3d", name + ".h0ld3n", name + ".bak",
                                     name + ".k1LL3", QStringLiteral("system.reg.k1LL3d")})
            RegFiles::write(dir.filePath(other), "WINE REGISTRY Version 2\n[Software");
        // An exclusive flock held on this descriptor for the whole run marks the file as in use;
        // it is released only after the run.
        const int held = ::open(QFile::encodeName(dir.filePath(name + ".h0ld3n")).constData(),
                                O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        auto store = wine ? RegistryFileStore::wineUserReg(reg) : RegistryFileStore::regExport(reg);
        EXPECT_EQ(run(store), std::make_pair(Transfer::Written, Removal::Deleted));
        ::close(held);
        // Hidden files are listed too, so a leftover dot-file would also break the comparison.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = {name, name + ".bak", name + ".h0ld3n", name + ".k1LL3",
                                QStringLiteral("system.reg.k1LL3d")};
        expected.sort();
        EXPECT_EQ(left, expected);
    }
}

TEST_F(MigrationTest, EveryMissingKeyTakesItsDefault)
{
    FakeAppSettingsStore store;
    // T_Chk has no key in the ini file, so the output equals the pure defaults. The deletion is
    // recorded as the section path vx3\Tessa.
    store.set("vx3", "Tessa", "T_Chk", "True"); // read, never written
    EXPECT_EQ(run(store), std::make_pair(Transfer::Written, Removal::Deleted));
    EXPECT_EQ(RegFiles::read(ini()), expectedIni(m_app));
    EXPECT_EQ(store.deleted, QStringList({"vx3\\Tessa"}));
}

TEST_F(MigrationTest, AnUnconvertibleValueTakesItsDefaultAndTheRestGoesOn)
{
    FakeAppSettingsStore store;
    store.set("vx3", "Tessa", "FormTop", "abc");
    store.set("vx3", "Tessa", "Connect", "2");
    store.set("vx3", "Tessa", "Sum", "");
    store.set("vx3", "Tessa", "Log", "yes");
    store.set("vx3", "Tessa", "Cs_Mode", "99999999999");
    store.set("vx3", "Tessa", "ODate", "someday");
    store.set("vx3", "Tessa", "PCloseDay", "21");
    // Connect "2" becomes DEF/Connect while FOPT/Connect stays False, and PCloseDay converts; the
    // other five values fall back to their defaults and are named in the note in the order they
    // were set.
    EXPECT_EQ(run(store), std::make_pair(Transfer::Written, Removal::Deleted));
    EXPECT_EQ(RegFiles::read(ini()),
              expectedIni(m_app, {{"DEF/Connect", "2"}, {"CLOG/PCloseDay", "21"}}));
    EXPECT_EQ(m_lines[2].toStdString(),
              "変換できない値は既定値にしました: FormTop, Sum, Log, Cs_Mode, ODate");
}

TEST_F(MigrationTest, NoOldSectionLeavesTheSettingsFileUntouched)
{
    // An existing ini file whose bytes must stay exactly the same.
    const QByteArray current = "[CTIME]\r\nCount=40\r\nSum=1900/01/03 00:00:00\r\n";
    RegFiles::write(ini(), current);
    const QString reg = path("user.reg");
    RegFiles::write(reg, RegFiles::data("wine/user-without-tessa.reg"));
    auto store = RegistryFileStore::wineUserReg(reg);
    EXPECT_EQ(run(store), std::make_pair(Transfer::NothingFound, Removal::Kept));
    EXPECT_EQ(RegFiles::read(ini()), current);
    EXPECT_EQ(m_lines[0], QStringLiteral("移行するレジストリデータはありません。"));
    // The note names the store file that was searched.
    EXPECT_TRUE(m_lines[2].contains(reg));

    // No Wine prefix at all reads the same way.
    auto none = RegistryFileStore::wineUserReg(path("nowhere/user.reg"));
    EXPECT_EQ(run(none), std::make_pair(Transfer::NothingFound, Removal::Kept));
    EXPECT_EQ(RegFiles::read(ini()), current);
}

TEST_F(MigrationTest, ADamagedOrOddStoreIsRefusedAndNothingChanges)
{
    const QByteArray current = "[CTEL]\r\nSum=5\r\n";
    RegFiles::write(ini(), current);
    // Cut 200 bytes into the old section (the keys before it end where it begins).
    const qsizetype sectionStart = RegFiles::data("wine/user-tessa-last-without-tessa.reg").size();
    ASSERT_GT(sectionStart, 0);
    const QByteArray damaged = RegFiles::data("wine/user.reg").left(sectionStart + 200);
    const QString reg = path("user.reg");
    RegFiles::write(reg, damaged);
    auto store = RegistryFileStore::wineUserReg(reg);
    EXPECT_EQ(run(store), std::make_pair(Transfer::StoreUnreadable, Removal::Kept));
    EXPECT_EQ(m_lines[0], QStringLiteral("レジストリデータを読めませんでした。"));
    // A refused store is left byte-for-byte as it was.
    EXPECT_EQ(RegFiles::read(reg), damaged);

    const QString fifo = path("fifo.reg");
    // A FIFO with no writer: opening it for reading would block, so this case checks that the run
    // returns.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto pipe = RegistryFileStore::regExport(fifo);
    EXPECT_EQ(run(pipe).first, Transfer::StoreUnreadable); // and no hang
    // A directory and a missing file are refused the same way.
    auto folder = RegistryFileStore::regExport(m_dir.path());
    EXPECT_EQ(run(folder).first, Transfer::StoreUnreadable);
    auto missing = RegistryFileStore::regExport(path("missing.reg"));
    EXPECT_EQ(run(missing).first, Transfer::StoreUnreadable);
    // None of the refused stores changed the ini file.
    EXPECT_EQ(RegFiles::read(ini()), current);
}

TEST_F(MigrationTest, WhileTessaRunsNothingIsWrittenOrDeleted)
{
    FakeAppSettingsStore store;
    store.set("vx3", "Tessa", "Count", "3");
    // Tessa holds the lock of its settings folder.
    QLockFile tessa(m_app + ".tessa.lock");
    ASSERT_TRUE(tessa.tryLock(0));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR points at the temporary folder only while the candidates are built and
    // checked, and is restored right after.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    const bool found = TessaLock::anyHeld(TessaLock::candidates(m_app));
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(run(store, found), std::make_pair(Transfer::TessaRunning, Removal::Kept));
    EXPECT_FALSE(QFile::exists(ini()));
    EXPECT_TRUE(store.deleted.isEmpty());
    // Zero loads: while the application runs, the store is not even read.
    EXPECT_EQ(store.loads, 0);
    EXPECT_EQ(m_lines[1], QStringLiteral("Tessa を終了してから実行してください。"));
}

TEST_F(MigrationTest, WhileWineRunsTheOldDataStays)
{
    FakeAppSettingsStore store;
    store.set("vx3", "Tessa", "Count", "3");
    // A non-empty busy message makes the removal refuse, and that message becomes the note.
    store.busy = QStringLiteral("Wine is running");
    EXPECT_EQ(run(store), std::make_pair(Transfer::Written, Removal::KeptWineRunning));
    // The transfer still completes; only the deletion is held back.
    EXPECT_TRUE(RegFiles::read(ini()).contains("[CTIME]\r\nCount=3\r\n"));
    EXPECT_TRUE(store.deleted.isEmpty());
    EXPECT_EQ(m_lines[1], QStringLiteral("レジストリデータは削除しませんでした。"));
    EXPECT_EQ(m_lines[2], QStringLiteral("Wine is running"));
}

TEST_F(MigrationTest, AFailedWriteKeepsTheOldData)
{
    FakeAppSettingsStore store;
    store.set("vx3", "Tessa", "Count", "3");
    FakeProfile readOnly;
    // This profile refuses every write, so the transfer fails.
    readOnly.readOnly = true;
    Migration m({store, readOnly, m_app, kNow, {}});
    EXPECT_EQ(m.transfer(), Transfer::WriteFailed);
    // After a failed write, the removal keeps the old section.
    EXPECT_EQ(m.removeOld(), Removal::Kept);
    EXPECT_TRUE(store.deleted.isEmpty());
    EXPECT_EQ(m.transferText(), QStringLiteral("iniファイルに書き込めませんでした。"));
    EXPECT_EQ(m.removalText(), QStringLiteral("レジストリデータは残してあります。"));
}

// A settings folder the user cannot write to: the old data stays where it is.
// Root may write anywhere, so then the run happens as the user "nobody".
TEST_F(MigrationTest, AReadOnlySettingsFolderKeepsTheOldData)
{
    const QString reg = path("user.reg");
    const QByteArray old = RegFiles::data("wine/user.reg");
    ASSERT_FALSE(old.isEmpty());
    RegFiles::write(reg, old);
    const QByteArray current = "[CTIME]\r\nCount=40\r\n";
    RegFiles::write(ini(), current);
    const auto all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner |
                     QFile::ExeGroup | QFile::ExeOther;
    // The temporary folder and the store stay writable; only the application folder loses write
    // permission.
    QFile::setPermissions(m_dir.path(), all | QFile::WriteOwner);
    QFile::setPermissions(reg, all | QFile::WriteOwner);
    QFile::setPermissions(m_app, all);

    // The run happens in a child process, so dropping privileges never affects the test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit code 99 marks a failed privilege drop and cannot match the expected status.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        auto store = RegistryFileStore::wineUserReg(reg);
        IniProfile profile(Codepage("UTF-8"));
        Migration m({store, profile, m_app, kNow, {}});
        const Transfer t = m.transfer();
        const Removal r = m.removeOld();
        ::_exit(int(t) * 10 + int(r));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Write permission is restored before any assertion can return, so the temporary directory can
    // still be removed.
    QFile::setPermissions(m_app, all | QFile::WriteOwner);
    ASSERT_TRUE(WIFEXITED(status));
    // The child's exit code packs both results as transfer × 10 + removal; for example, enum
    // values 3 and 1 would give 31.
    EXPECT_EQ(WEXITSTATUS(status), int(Transfer::WriteFailed) * 10 + int(Removal::Kept));
    EXPECT_EQ(RegFiles::read(ini()), current);
    EXPECT_EQ(RegFiles::read(reg), old);
    // No temporary copy of tsDef.ini may be left in the folder.
    EXPECT_TRUE(QDir(m_app).entryList({"tsDef.ini.*"}, QDir::Files).isEmpty());
}

TEST_F(MigrationTest, AFailedDeletionIsReported)
{
    FakeAppSettingsStore store;
    store.set("vx3", "Tessa", "Count", "3");
    // The fake reports failure when asked to delete, after a successful transfer.
    store.deleteFails = true;
    EXPECT_EQ(run(store), std::make_pair(Transfer::Written, Removal::DeleteFailed));
    EXPECT_EQ(m_lines[1], QStringLiteral("レジストリデータを削除できませんでした。"));
}

} // namespace

namespace {

// Checks that all keys are written first and the profile is flushed exactly once, as the last
// call.
TEST(WriteIniSettings, WritesWithoutFlushingAndFlushesOnceAtTheEnd)
{
    FakeAppSettingsStore store;
    store.set("vx3", "Tessa", "Count", "3");
    FakeProfile profile;
    Migration m({store, profile, "/opt/tessa/", kNow, {}});
    ASSERT_EQ(m.transfer(), Transfer::Written);
    EXPECT_EQ(profile.flushes, 1);
    ASSERT_FALSE(profile.log.isEmpty());
    EXPECT_EQ(profile.log.last(), "flush");
    // kDefaults has 57 keys across its ten sections; BwAdd is added only when an old value exists.
    EXPECT_EQ(profile.log.size(), 58); // 57 keys (no BwAdd without an old one), then the flush
    // Each write is logged under the target path followed by "|", and the target is the
    // application directory plus tsDef.ini.
    EXPECT_EQ(profile.writes.filter("/opt/tessa/tsDef.ini|").size(), 57);
}

} // namespace
