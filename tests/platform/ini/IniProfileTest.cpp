/*
 * Tests IniProfile, which reads keys from INI files case-insensitively, holds writes in memory and
 * saves each changed file in one replace at flush, at the end of an event-loop turn or when the
 * profile is destroyed. The fixture gives each test a temporary folder, a UTF-8 profile and a
 * tsDef.ini path inside it. Its helpers write and read raw bytes past the profile, list leftover
 * temporaries and give the inode, so that a replaced file can be told from an untouched one. The
 * cases cover line endings, cut values, CP932 files, refused odd files, full disks, links, changes
 * made by other programs and the temporaries of killed writers.
 */
#include "platform/ini/IniProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniProfileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    IniProfile profile{Codepage("UTF-8")};
    // Built from dir, so dir must be declared first: members are initialized in declaration order.
    QString path = dir.filePath("tsDef.ini");

    void put(const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray content() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList leftovers() const
    {
        // A save's temporary is named after the file plus a suffix, as in tsDef.ini.Ab3xY9, so any
        // name holding ".ini." counts. Hidden is included so that dot-names count as well.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".ini.");
    }
    ino_t inode() const
    {
        struct stat st {};
        // 0 stands for no file. Tests compare the number before and after a flush: a new inode
        // means the file was replaced, the same one means it was left alone.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    // flush returns the files it could not save, so an empty list means every pending write
    // reached the disk.
    bool saved() { return profile.flush().empty(); }
};

} // namespace

TEST_F(IniProfileTest, WritesCrLfLinesAndKeepsTheOrderOfSectionsAndKeys)
{
    EXPECT_TRUE(profile.write(path, "DEF", "Splash", "False"));
    EXPECT_TRUE(profile.write(path, "FOPT", "Log", "True"));
    EXPECT_TRUE(profile.write(path, "DEF", "Now", "x"));
    // Section and key match whatever their case, so the value is replaced in place and the file
    // keeps the spelling of the first write, [DEF] and Splash.
    EXPECT_TRUE(profile.write(path, "def", "SPLASH", "True")); // replaced where it stands
    EXPECT_TRUE(saved());
    // Every written line ends in CR LF, and sections and keys stay in the order they were first
    // written.
    EXPECT_EQ(content(), "[DEF]\r\nSplash=True\r\nNow=x\r\n[FOPT]\r\nLog=True\r\n");
}

TEST_F(IniProfileTest, ReadsCaseInsensitivelyTrimsBlanksAndToleratesHandEdits)
{
    // Hand edits: LF-only lines, a comment, blanks around the section name, key and value, an
    // indented key and no final line end.
    put("; comment\n[ Def ]\nsplash = yes \nEmpty=\n  Other=1\n[Next]\nSplash=no");
    EXPECT_EQ(profile.read(path, "DEF", "Splash", "d"), "yes");
    EXPECT_EQ(profile.read(path, "def", "EMPTY", "d"), "");
    EXPECT_EQ(profile.read(path, "DEF", "Other", "d"), "1");
    EXPECT_EQ(profile.read(path, "Next", "splash", "d"), "no");
    EXPECT_EQ(profile.read(path, "DEF", "Missing", "d"), "d");
    // An empty section or key name never matches, so the default comes back; the same holds for a
    // missing file below.
    EXPECT_EQ(profile.read(path, "", "Splash", "d"), "d");
    EXPECT_EQ(profile.read(path, "DEF", "", "d"), "d");
    EXPECT_EQ(profile.read(dir.filePath("none.ini"), "DEF", "Splash", "d"), "d");
}

TEST_F(IniProfileTest, NewKeyGoesAfterTheSectionsLastLineOthersUntouched)
{
    // A mix of CR LF and LF lines, blank lines and a comment, all of which the test expects to
    // stay byte for byte.
    put("[A]\r\nx=1\r\n\r\n[B]\n;keep me\ny=2\n\n");
    EXPECT_TRUE(profile.write(path, "A", "z", "3"));
    EXPECT_TRUE(profile.write(path, "B", "w", "4"));
    EXPECT_TRUE(profile.write(path, "C", "v", "5"));
    EXPECT_TRUE(saved());
    // Traced: z=3 goes straight after x=1, ahead of the blank line; w=4 goes after y=2 and before
    // B's trailing blank; [C] is new and goes at the end. Every added line ends in CR LF, whatever
    // the file used.
    EXPECT_EQ(content(), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\n;keep me\ny=2\nw=4\r\n\n[C]\r\nv=5\r\n");
}

TEST_F(IniProfileTest, UnterminatedLastLineIsEndedBeforeAppending)
{
    put("[A]\r\nx=1");
    EXPECT_TRUE(profile.write(path, "A", "y", "2"));
    EXPECT_TRUE(saved());
    // The unterminated x=1 gets its CR LF first, so y=2 starts a line of its own.
    EXPECT_EQ(content(), "[A]\r\nx=1\r\ny=2\r\n");
}

// A last line ending in a lone CR once swallowed the section written after it.
TEST_F(IniProfileTest, LastLineEndingInALoneCrIsEndedBeforeAppending)
{
    // Each case holds the file's bytes before the write, the section written to and the file
    // expected once K=1 is in. L=2 must then follow as the next line.
    struct Case {
        QByteArray before, section, expected;
    } const cases[] = {
        {QByteArray("\n\n\x01\r"), "S", QByteArray("\n\n\x01\r\n[S]\r\nK=1\r\n")},
        {"[S]\r\nx=1\r", "S", "[S]\r\nx=1\r\nK=1\r\n"},
        {"[S]\r", "S", "[S]\r\nK=1\r\n"},
        {"[S]\r", "T", "[S]\r\n[T]\r\nK=1\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh profile for each case, so nothing cached from the previous case is seen.
        IniProfile fresh{Codepage("UTF-8")};
        put(c.before);
        EXPECT_TRUE(fresh.write(path, c.section, "K", "1"));
        // A second key in the same section must find the section the first write made or ended,
        // not create another.
        EXPECT_TRUE(fresh.write(path, c.section, "L", "2"));
        EXPECT_TRUE(fresh.flush().empty());
        // A second profile reads what is on disk, not the writer's memory.
        IniProfile reader{Codepage("UTF-8")};
        EXPECT_EQ(reader.read(path, c.section, "K", "missing"), "1")
            << c.before.toHex().constData();
        EXPECT_EQ(reader.read(path, c.section, "L", "missing"), "2")
            << c.before.toHex().constData();
        EXPECT_EQ(content(), c.expected + "L=2\r\n") << c.before.toHex().constData();
    }
}

TEST_F(IniProfileTest, LongValuesComeBackCutTo511Bytes)
{
    const QString longAscii(600, u'a');
    profile.write(path, "S", "K", longAscii);
    // 600 ASCII bytes come back as the first 511.
    EXPECT_EQ(profile.read(path, "S", "K", "").size(), 511);
    // isCut tells that the stored value was cut; a value of exactly 511 bytes is not.
    EXPECT_TRUE(profile.isCut(path, "S", "K"));
    profile.write(path, "S", "K", QString(511, u'a'));
    EXPECT_FALSE(profile.isCut(path, "S", "K"));
    // A cut never splits a character: 3-byte characters, 170 of them fit.
    const QString longKana(200, QChar(0x30C6));
    profile.write(path, "S", "K", longKana);
    // Traced: 170 characters take 510 bytes, and a 171st would make 513, past the 511 limit, so
    // the cut stops at 170 whole characters.
    EXPECT_EQ(profile.read(path, "S", "K", ""), QString(170, QChar(0x30C6)));
}

TEST_F(IniProfileTest, ReadOnlyFileIsLeftAsItWas)
{
    // Root passes over permission bits, so the save would succeed and the test would show nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    put("[A]\r\nx=1\r\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    // saveProblem gives the reason a save would fail before anything is written; here it is the
    // text for EACCES.
    EXPECT_EQ(profile.saveProblem(path), qt_error_string(EACCES));
    EXPECT_TRUE(profile.write(path, "A", "x", "2"));
    EXPECT_EQ(profile.read(path, "A", "x", ""), "2"); // kept for the run
    // The refused save is reported once, with its path and the same reason that saveProblem gave.
    const auto failures = profile.flush();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path);
    EXPECT_EQ(failures[0].reason, qt_error_string(EACCES));
    EXPECT_EQ(content(), "[A]\r\nx=1\r\n");
    // The failed save leaves the file's bytes and no temporary behind.
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(IniProfileTest, SaveProblemsAreFoundBeforeAnythingIsWritten)
{
    EXPECT_EQ(profile.saveProblem(path), std::nullopt); // a new file in a writable folder
    ASSERT_TRUE(QDir(dir.path()).mkdir("asDir"));
    // A folder in the file's place gives EISDIR.
    EXPECT_EQ(profile.saveProblem(dir.filePath("asDir")), qt_error_string(EISDIR));
    // A missing parent folder is reported as that folder's path, ": " and the reason.
    EXPECT_EQ(profile.saveProblem(dir.filePath("none/tsDef.ini")),
              dir.filePath("none") + ": " + qt_error_string(ENOENT));
    if (::geteuid() == 0)
        return; // root may write anywhere
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    // Without write permission on the folder, no file can be created in it.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(profile.saveProblem(dir.filePath("locked/tsDef.ini")),
              dir.filePath("locked") + ": " + qt_error_string(EACCES));
    // Write permission is given back so that QTemporaryDir can remove the folder at the end.
    QFile::setPermissions(dir.filePath("locked"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(IniProfileTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    put("[A]\r\nx=1\r\n");
    // A file-size limit makes the write fail as a full disk would.
    struct sigaction ignore {
    }, old{};
    // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of a killed
    // process.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit tight = before;
    // 64 bytes: the 10-byte file fits, but the new content with its 200-character line does not.
    tight.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    EXPECT_TRUE(profile.write(path, "A", "y", QString(200, u'z')));
    // The limit and the handler are restored right after the save, so no later write in the
    // process is cut short.
    const bool ok = saved();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(content(), "[A]\r\nx=1\r\n");
    // The old content is intact, and any temporary the save made has been removed.
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
}

namespace {

// A folder whose disk can be filled up and freed again: a tmpfs of 16 KiB of
// its own when run as root, filled by a filler file; otherwise a file-size
// limit makes the writes fail as a full disk would.
class SmallDisk {
public:
    // Mounting is tried only as root; when it fails, m_mounted is false and fill falls back to the
    // file-size limit.
    SmallDisk()
        : m_mounted(::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(path()).constData(),
                                                "tmpfs", 0, "size=16k") == 0)
    {
    }
    // The filler is removed and the limit lifted before unmounting. MNT_DETACH lets the unmount go
    // through even while the mount is busy, and m_dir then removes the folder once the destructor
    // body has run.
    ~SmallDisk()
    {
        free();
        if (m_mounted)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    // Copies would unmount the folder and restore the saved limit twice.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString path() const { return m_dir.path(); }
    // Must be called after the test file is written, since from here on no file can grow past what
    // the disk or the limit allows.
    void fill()
    {
        if (!m_mounted) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGXFSZ, &ignore, &m_oldAction);
            ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit tight = m_oldLimit;
            tight.rlim_cur = 1024; // room for what standard error gets, not for the file
            ::setrlimit(RLIMIT_FSIZE, &tight);
            m_limited = true;
            return;
        }
        QFile filler(path() + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4 KiB blocks until a write comes up short or a flush fails, which is when the
        // tmpfs is full.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // Undoes whichever fill was done. m_limited is cleared so that a second call leaves the limit
    // alone, and removing a filler that is not there does nothing.
    void free()
    {
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
            m_limited = false;
        }
        QFile::remove(path() + "/filler");
    }

private:
    // Declared before m_mounted, because the constructor takes the mount point from m_dir.
    QTemporaryDir m_dir;
    bool m_mounted;
    bool m_limited = false;
    // The limit and the SIGXFSZ handler in force before fill, put back by free.
    rlimit m_oldLimit{};
    struct sigaction m_oldAction {};
};

} // namespace

// The save at the end fails on a full disk and a later attempt succeeds:
// standard error says it was saved in the end, and nothing about a failure
// that was mended. When every attempt fails, that is said once, at the end.
TEST(IniProfileFullDisk, StandardErrorTellsTheFinalOutcomeOfTheSave)
{
    for (const bool freedInTime : {true, false}) {
        SCOPED_TRACE(freedInTime ? "freed before the last attempt" : "full to the end");
        SmallDisk disk;
        const QString path = disk.path() + "/tsDef.ini";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[A]\r\nx=1\r\n");
        }
        disk.fill();
        // Held in a unique_ptr so that its destruction, the last save attempt, comes at a chosen
        // point with standard error captured.
        auto profile = std::make_unique<IniProfile>(Codepage("UTF-8"));
        // 6000 bytes exceed both the 1024-byte limit and the room left on the filled tmpfs.
        ASSERT_TRUE(profile->write(path, "A", "y", QString(6000, u'z')));
        testing::internal::CaptureStderr();
        const auto failures = profile->flush();
        const std::string atTheFailure = testing::internal::GetCapturedStderr();
        // The first attempt fails and is returned, but nothing is printed for it yet.
        ASSERT_EQ(failures.size(), 1u);
        const std::string reason = failures[0].reason.toStdString();
        EXPECT_EQ(atTheFailure, "") << "told before the outcome is known";
        // Freed only in the first run, so the last attempt can succeed there.
        if (freedInTime)
            disk.free();
        testing::internal::CaptureStderr();
        profile.reset(); // the program's end: the last attempt
        const std::string atTheEnd = testing::internal::GetCapturedStderr();
        // Freed again in both runs so that the file can be read back; when already freed, this
        // does nothing.
        disk.free();
        const std::string file = QFile::encodeName(path).toStdString();
        if (freedInTime) {
            // The message names the file, says it was saved at attempt 2 and quotes the reason the
            // first attempt failed.
            EXPECT_EQ(atTheEnd, "tessa: " + file +
                                    " saved at attempt 2 (the attempt before failed: " + reason +
                                    ")\n");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "[A]\r\nx=1\r\ny=" + QByteArray(6000, 'z') + "\r\n");
        } else {
            EXPECT_EQ(atTheEnd, "tessa: " + file + " could not be saved: " + reason + "\n");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Every attempt failed, so the file still holds its old bytes.
            EXPECT_EQ(f.readAll(), "[A]\r\nx=1\r\n");
        }
    }
}

TEST_F(IniProfileTest, ReplacingKeepsPermissionsAndWritesThroughLinks)
{
    put("[A]\r\nx=1\r\n");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(path, link));
    // Written through the link, so the save must replace the link's target.
    EXPECT_TRUE(profile.write(link, "A", "x", "2"));
    EXPECT_TRUE(saved());
    // The link stays a link, and the target gets the new content with mode 0640.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(content(), "[A]\r\nx=2\r\n");
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniProfileTest, Cp932FileIsReadAndWrittenBackByteForByte)
{
    IniProfile sjis{Codepage("CP932")};
    // [CLOG] with 接続時間=0001:00:00 and a wave dash (～, CP932 0x8160) in a comment line.
    const QByteArray original = "[200002]\r\n\x90\xda\x91\xb1\x8e\x9e\x8a\xd4=0001:00:00\r\n"
                                ";\x81\x60\r\n[CLOG]\r\nODate=2000/03/01\r\n";
    put(original);
    EXPECT_EQ(sjis.read(path, "200002", QString::fromUtf8("接続時間"), ""), "0001:00:00");
    // Writing back the value that is already there leaves the file byte for byte the same.
    EXPECT_TRUE(sjis.write(path, "200002", QString::fromUtf8("接続時間"), "0001:00:00"));
    EXPECT_TRUE(sjis.flush().empty());
    EXPECT_EQ(content(), original);
    // A new key with a CP932-only character; it is read back through its lowercased section name.
    EXPECT_TRUE(sjis.write(path, "CLOG", QString::fromUtf8("メモ"), QString::fromUtf8("～テスト")));
    EXPECT_TRUE(sjis.flush().empty());
    EXPECT_EQ(sjis.read(path, "clog", QString::fromUtf8("メモ"), ""),
              QString::fromUtf8("～テスト"));
    // The original bytes stay untouched at the start, and the new line is added at the end in
    // CP932 with CR LF.
    EXPECT_TRUE(content().startsWith(original));
    EXPECT_TRUE(content().endsWith("\x83\x81\x83\x82=\x81\x60\x83\x65\x83\x58\x83\x67\r\n"));
}

// In CP932 the second byte of 脳 (0x94 0x5D) is the byte of "]".
TEST_F(IniProfileTest, Cp932SectionNamesHoldingTheByteOfABracket)
{
    IniProfile sjis{Codepage("CP932")};
    const QString section = QString::fromUtf8("脳]力");
    // A real "]" in the name is refused, since the header could not be parsed back to the same
    // section.
    EXPECT_FALSE(sjis.write(path, section, "K", "1")); // a real "]" cannot be found again
    // The test expects the name to be found again by a fresh reader, so a trail byte equal to "]"
    // does not end the header.
    EXPECT_TRUE(sjis.write(path, QString::fromUtf8("脳力"), "K", "1"));
    EXPECT_TRUE(sjis.write(path, QString::fromUtf8("脳力"), "L", "2"));
    EXPECT_TRUE(sjis.flush().empty());
    EXPECT_EQ(content(), "[\x94\x5d\x97\xcd]\r\nK=1\r\nL=2\r\n");
    IniProfile reader{Codepage("CP932")};
    EXPECT_EQ(reader.read(path, QString::fromUtf8("脳力"), "K", ""), "1");
}

// A path that is no valid UTF-8 reads as U+FFFD; writing back what was read
// must leave the bytes as they were, not replace them with U+FFFD.
TEST_F(IniProfileTest, AValueWrittenBackUnchangedKeepsItsBytes)
{
    const QByteArray original = "[FOPT]\r\nLogFN=/home/taro/\xff\xfe.log\r\n";
    put(original);
    const QString read = profile.read(path, "FOPT", "LogFN", "");
    // The invalid bytes read as U+FFFD.
    EXPECT_TRUE(read.contains(QChar(0xFFFD)));
    // Written back unchanged, the value counts as no change: no save happens, the inode stays and
    // the invalid bytes survive.
    EXPECT_TRUE(profile.write(path, "FOPT", "LogFN", read));
    const ino_t before = inode();
    EXPECT_TRUE(saved());
    EXPECT_EQ(inode(), before); // nothing to save, nothing replaced
    EXPECT_EQ(content(), original);
}

TEST_F(IniProfileTest, WritesWaitInMemoryAndOneFlushIsOneReplace)
{
    put("[CTIME]\r\nCount=3\r\nSum=1900/01/02 06:00:00\r\n");
    // The inode is taken before the writes, to show that they touch nothing until the flush.
    const ino_t old = inode();
    EXPECT_TRUE(profile.write(path, "CTIME", "Count", "4"));
    EXPECT_TRUE(profile.write(path, "CTIME", "Sum", "1900/01/02 07:00:00"));
    EXPECT_TRUE(profile.write(path, "DEF", "Now", "x"));
    // Every read sees the writes; the file has none of them yet.
    EXPECT_EQ(profile.read(path, "CTIME", "Count", ""), "4");
    EXPECT_EQ(profile.read(path, "ctime", "SUM", ""), "1900/01/02 07:00:00");
    EXPECT_EQ(inode(), old);
    EXPECT_EQ(content(), "[CTIME]\r\nCount=3\r\nSum=1900/01/02 06:00:00\r\n");
    EXPECT_TRUE(saved());
    const ino_t replaced = inode();
    // The save replaces the file with a new one (a new inode) rather than rewriting it in place.
    EXPECT_NE(replaced, old);
    // Both CTIME values are replaced where they stand, and the new [DEF] section comes last.
    EXPECT_EQ(content(), "[CTIME]\r\nCount=4\r\nSum=1900/01/02 07:00:00\r\n[DEF]\r\nNow=x\r\n");
    EXPECT_TRUE(saved()); // nothing new: the file is not touched again
    EXPECT_EQ(inode(), replaced);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(IniProfileTest, WritesAreSavedAtTheEndOfTheEventLoopsTurn)
{
    EXPECT_TRUE(profile.write(path, "DEF", "FormTop", "1200"));
    EXPECT_TRUE(profile.write(path, "DEF", "FormLeft", "2400"));
    // Nothing is on disk until the posted events run.
    EXPECT_FALSE(QFile::exists(path));
    // Delivering the posted events runs the save, and both writes land in one file.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(content(), "[DEF]\r\nFormTop=1200\r\nFormLeft=2400\r\n");
}

TEST_F(IniProfileTest, AChangeByAnotherProgramIsReadAndKeptUnderOurWrites)
{
    put("[A]\r\nx=1\r\n");
    EXPECT_EQ(profile.read(path, "A", "x", ""), "1");
    put("[A]\r\nx=22\r\n[B]\r\ny=moved\r\n"); // by an editor, nothing of ours pending
    // A change on disk is read again when nothing of ours is pending.
    EXPECT_EQ(profile.read(path, "A", "x", ""), "22");
    EXPECT_TRUE(profile.write(path, "A", "z", "ours"));
    put("[A]\r\nx=333\r\n[B]\r\ny=moved\r\n"); // again, while our write waits
    EXPECT_TRUE(saved());
    // Our waiting key is merged into the file as the other program left it: x=333 and [B] stay,
    // and z is added under [A].
    EXPECT_EQ(content(), "[A]\r\nx=333\r\nz=ours\r\n[B]\r\ny=moved\r\n");
}

// A FIFO, a device or a folder in the file's place, directly or behind a link,
// and a file no settings file comes near in size: nothing blocks, nothing is
// read, and the file is never replaced.
TEST_F(IniProfileTest, OddFilesAreRefusedWithoutBlockingAndKept)
{
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    const QString huge = dir.filePath("huge.ini");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\r\nx=1\r\n");
        // One byte past the limit, so the size alone is reason to refuse the file.
        ASSERT_TRUE(f.resize(IniProfile::kMaxFileBytes + 1));
    }
    struct Case {
        QString path;
        QString reason;
    } const cases[] = {
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {folder, qt_error_string(EISDIR)},
        {huge, QStringLiteral("larger than %1 bytes").arg(IniProfile::kMaxFileBytes)},
    };
    for (const Case& c : cases) {
        const std::string what = c.path.toStdString();
        // Each odd path reads as the default without blocking.
        EXPECT_EQ(profile.read(c.path, "A", "x", "def"), "def") << what;
        EXPECT_EQ(profile.saveProblem(c.path), c.reason) << what;
        // Each odd path refuses the write at once.
        EXPECT_FALSE(profile.write(c.path, "A", "x", "2")) << what;
    }
    const auto failures = profile.flush(); // the refused writes are told at the save
    // One failure for each of the four paths.
    EXPECT_EQ(failures.size(), 4u);
    // The link, the FIFO and the oversized file are all left as they were, and no temporary
    // remains.
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo(huge).size(), IniProfile::kMaxFileBytes + 1);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(IniProfileTest, TemporariesOfKilledWritersAreRemovedThoseInUseKept)
{
    // Writes a half-written file under the given name, the way a writer killed mid-save would
    // leave it.
    const auto make = [this](const char* name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[half");
    };
    make("tsDef.ini.Ab3xY9"); // left by a killed writer
    make("tsDef.ini.bak");    // not a temporary of ours
    // One character shorter than the six after ".ini." in the temporary names here, and it is
    // kept.
    make("tsDef.ini.Ab3xY");
    make("MnLog.ini.q1w2e3"); // another file's
    make("tsDef.ini.Zz9Zz9"); // a writer at work holds it
    const int held = ::open(QFile::encodeName(dir.filePath("tsDef.ini.Zz9Zz9")).constData(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive lock stands for a writer still at work, so removeStaleTemporaries must keep
    // this file.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    profile.removeStaleTemporaries(path);
    ::close(held);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    // Only tsDef.ini.Ab3xY9 is gone: unlocked, belonging to this file and named like a temporary.
    EXPECT_EQ(left, (QStringList{"MnLog.ini.q1w2e3", "tsDef.ini.Ab3xY", "tsDef.ini.Zz9Zz9",
                                 "tsDef.ini.bak"}));
}
