/*
 * Tests IniProfile, which reads and writes single keys of an INI file through a given codepage.
 * Reads match section and key names in any case, trim blanks and fall back to the default. Writes
 * add new lines with CR LF and put a new key after its section's last line, or a new section at
 * the end. Writes leave other lines and their endings alone. A failed write leaves the old file
 * and no temporary copy, and a link stays a link.
 */
#include "platform/IniProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The profile uses UTF-8; put() writes raw bytes so a test can start from a hand-made file, and
// leftovers() finds any file whose name contains ".ini." to detect a copy left behind.
class IniProfileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    IniProfile profile{Codepage("UTF-8")};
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
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".ini.");
    }
};

} // namespace

// Writing def/SPLASH updates the existing Splash line in place, keeping the first spelling of both
// names.
TEST_F(IniProfileTest, WritesCrLfLinesAndKeepsTheOrderOfSectionsAndKeys)
{
    EXPECT_TRUE(profile.write(path, "DEF", "Splash", "False"));
    EXPECT_TRUE(profile.write(path, "FOPT", "Log", "True"));
    EXPECT_TRUE(profile.write(path, "DEF", "Now", "x"));
    EXPECT_TRUE(profile.write(path, "def", "SPLASH", "True")); // replaced where it stands
    EXPECT_EQ(content(), "[DEF]\r\nSplash=True\r\nNow=x\r\n[FOPT]\r\nLog=True\r\n");
}

// Blanks inside the brackets and around "=" are trimmed, and a comment line is skipped. An empty
// section or key name, a missing key or a missing file give the default, while a key with an empty
// value gives an empty string.
TEST_F(IniProfileTest, ReadsCaseInsensitivelyTrimsBlanksAndToleratesHandEdits)
{
    put("; comment\n[ Def ]\nsplash = yes \nEmpty=\n  Other=1\n[Next]\nSplash=no");
    EXPECT_EQ(profile.read(path, "DEF", "Splash", "d"), "yes");
    EXPECT_EQ(profile.read(path, "def", "EMPTY", "d"), "");
    EXPECT_EQ(profile.read(path, "DEF", "Other", "d"), "1");
    EXPECT_EQ(profile.read(path, "Next", "splash", "d"), "no");
    EXPECT_EQ(profile.read(path, "DEF", "Missing", "d"), "d");
    EXPECT_EQ(profile.read(path, "", "Splash", "d"), "d");
    EXPECT_EQ(profile.read(path, "DEF", "", "d"), "d");
    EXPECT_EQ(profile.read(dir.filePath("none.ini"), "DEF", "Splash", "d"), "d");
}

// The blank line after [A] stays after the new key, so z lands right after x=1. w gets CR LF while
// the LF lines of [B] stay as they were, and [C] is created at the end.
TEST_F(IniProfileTest, NewKeyGoesAfterTheSectionsLastLineOthersUntouched)
{
    put("[A]\r\nx=1\r\n\r\n[B]\n;keep me\ny=2\n\n");
    EXPECT_TRUE(profile.write(path, "A", "z", "3"));
    EXPECT_TRUE(profile.write(path, "B", "w", "4"));
    EXPECT_TRUE(profile.write(path, "C", "v", "5"));
    EXPECT_EQ(content(), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\n;keep me\ny=2\nw=4\r\n\n[C]\r\nv=5\r\n");
}

// x=1 has no line end, so CR LF is added before y=2 instead of joining the two.
TEST_F(IniProfileTest, UnterminatedLastLineIsEndedBeforeAppending)
{
    put("[A]\r\nx=1");
    EXPECT_TRUE(profile.write(path, "A", "y", "2"));
    EXPECT_EQ(content(), "[A]\r\nx=1\r\ny=2\r\n");
}

// 600 ASCII characters come back as 511 bytes; the 3-byte character fits 170 times, 510 bytes,
// since a 171st would need 513.
TEST_F(IniProfileTest, LongValuesComeBackCutTo511Bytes)
{
    const QString longAscii(600, u'a');
    profile.write(path, "S", "K", longAscii);
    EXPECT_EQ(profile.read(path, "S", "K", "").size(), 511);
    // A cut never splits a character: 3-byte characters, 170 of them fit.
    const QString longKana(200, QChar(0x30C6));
    profile.write(path, "S", "K", longKana);
    EXPECT_EQ(profile.read(path, "S", "K", ""), QString(170, QChar(0x30C6)));
}

// Both the file and its folder are made read-only; the folder's write bit comes back before
// checking so the temporary folder can still be removed.
TEST_F(IniProfileTest, ReadOnlyFileIsLeftAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    put("[A]\r\nx=1\r\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(profile.write(path, "A", "x", "2"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(content(), "[A]\r\nx=1\r\n");
}

TEST_F(IniProfileTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    put("[A]\r\nx=1\r\n");
    // A file-size limit makes the write fail as a full disk would.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit tight = before;
    tight.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    const bool ok = profile.write(path, "A", "y", QString(200, u'z'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(content(), "[A]\r\nx=1\r\n");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(',').toStdString();
}

// Writing through link.ini must keep the link a link, change the target's contents and keep its
// 0640 mode; flush() must then succeed too.
TEST_F(IniProfileTest, ReplacingKeepsPermissionsAndWritesThroughLinks)
{
    put("[A]\r\nx=1\r\n");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    const QString link = dir.filePath("link.ini");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_TRUE(profile.write(link, "A", "x", "2"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(content(), "[A]\r\nx=2\r\n");
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(profile.flush());
}

// With CP932, the key is found by its Unicode name, and rewriting the same value leaves every byte
// the same, comment line included. A new key and value are stored after the untouched original
// bytes.
TEST_F(IniProfileTest, Cp932FileIsReadAndWrittenBackByteForByte)
{
    IniProfile sjis{Codepage("CP932")};
    // [CLOG] with 接続時間=0001:00:00 and a wave dash (～, CP932 0x8160) in a comment line.
    const QByteArray original = "[200002]\r\n\x90\xda\x91\xb1\x8e\x9e\x8a\xd4=0001:00:00\r\n"
                                ";\x81\x60\r\n[CLOG]\r\nODate=2000/03/01\r\n";
    put(original);
    EXPECT_EQ(sjis.read(path, "200002", QString::fromUtf8("接続時間"), ""), "0001:00:00");
    EXPECT_TRUE(sjis.write(path, "200002", QString::fromUtf8("接続時間"), "0001:00:00"));
    EXPECT_EQ(content(), original);
    EXPECT_TRUE(sjis.write(path, "CLOG", QString::fromUtf8("メモ"), QString::fromUtf8("～テスト")));
    EXPECT_EQ(sjis.read(path, "clog", QString::fromUtf8("メモ"), ""),
              QString::fromUtf8("～テスト"));
    EXPECT_TRUE(content().startsWith(original));
    EXPECT_TRUE(content().endsWith("\x83\x81\x83\x82=\x81\x60\x83\x65\x83\x58\x83\x67\r\n"));
}
