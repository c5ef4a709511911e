#include "platform/ini/Codepage.h"
#include "platform/ini/IniProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utility>
#include <vector>

TEST(Codepage, Cp932RoundTripAndSubstitution)
{
    const Codepage cp("CP932");
    EXPECT_FALSE(cp.isUtf8());
    const QString text = QString::fromUtf8("未接続 ～ ﾌﾟﾛﾊﾞｲﾀﾞ ①");
    EXPECT_EQ(cp.decode(cp.encode(text)), text);
    EXPECT_EQ(cp.encode(QString::fromUtf8("a😀b")), "a?b");
    EXPECT_EQ(cp.encodeLimited(QString::fromUtf8("あいう"), 5), "\x82\xa0\x82\xa2");
}

TEST(Codepage, AsciiLocaleAndUnknownNamesFallBackToUtf8)
{
    EXPECT_TRUE(Codepage("ANSI_X3.4-1968").isUtf8());
    EXPECT_TRUE(Codepage("no-such-charset").isUtf8());
    const Codepage utf8("UTF-8");
    EXPECT_EQ(utf8.encodeLimited(QString::fromUtf8("あいう"), 7),
              QString::fromUtf8("あい").toUtf8());
}

namespace {

// A folder brought from elsewhere: each file written in the character set named.
struct FolderCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files; // file name, character set
    QByteArray locale;
    QByteArray chosen;
    const char* note; // a part of the note; nullptr: no note
};

// Closed months, a settings file and a connection log, each with Japanese in it.
QByteArray fileText(const QString& name)
{
    if (name == "MnLog.ini")
        return "[202611]\r\n接続回数=3\r\n受信バイト数=115000000\r\n";
    if (name == "tsDef.ini")
        return "[DEF]\r\nUserDEF=山田\r\n";
    return "2026/11/30 18:39:27 - 2026/11/30 18:41:00 フレッツ接続\r\n";
}

void writeIn(const QString& path, const QByteArray& charset)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QString text = QString::fromUtf8(fileText(QFileInfo(path).fileName()));
    f.write(Codepage(charset).encode(text));
}

} // namespace

TEST(Codepage, TheFolderOfAJapaneseWindowsMachineIsReadAsCp932UnderAUtf8Locale)
{
    const FolderCase cases[] = {
        {"cp932 history", {{"MnLog.ini", "CP932"}}, "UTF-8", "CP932", "are CP932 (MnLog.ini)"},
        {"cp932 log", {{"MyLog.log", "CP932"}}, "UTF-8", "CP932", "(MyLog.log)"},
        {"all cp932",
         {{"MnLog.ini", "CP932"}, {"tsDef.ini", "CP932"}, {"MyLog.log", "CP932"}},
         "UTF-8",
         "CP932",
         "(tsDef.ini, MnLog.ini, MyLog.log)"},
        {"ascii locale", {{"MnLog.ini", "CP932"}}, "ANSI_X3.4-1968", "CP932", "CP932"},
        {"utf-8 files",
         {{"MnLog.ini", "UTF-8"}, {"tsDef.ini", "UTF-8"}},
         "UTF-8",
         "UTF-8",
         nullptr},
        {"ascii files", {{"MnLog.ini", "ASCII"}}, "UTF-8", "UTF-8", nullptr},
        {"no files", {}, "UTF-8", "UTF-8", nullptr},
        {"mixed",
         {{"MnLog.ini", "CP932"}, {"tsDef.ini", "UTF-8"}},
         "UTF-8",
         "UTF-8",
         "mix CP932 (MnLog.ini) and UTF-8 (tsDef.ini)"},
        {"euc-jp locale", {{"MnLog.ini", "CP932"}}, "EUC-JP", "EUC-JP", nullptr},
    };
    for (const FolderCase& c : cases) {
        QTemporaryDir dir;
        for (const auto& [file, charset] : c.files) {
            // ASCII: the text with its Japanese taken out
            if (QByteArray(charset) == "ASCII") {
                QFile f(dir.filePath(file));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("[202611]\r\nCount=3\r\n");
            } else {
                writeIn(dir.filePath(file), charset);
            }
        }
        const Codepage::Choice choice = Codepage::forFolder(dir.path(), c.locale);
        EXPECT_EQ(choice.name, c.chosen) << c.name;
        if (c.note)
            EXPECT_TRUE(choice.note.contains(QString::fromUtf8(c.note)))
                << c.name << ": " << choice.note.toStdString();
        else
            EXPECT_EQ(choice.note, QString()) << c.name;
    }
    EXPECT_EQ(Codepage::forFolder(QString(), "UTF-8").name, "UTF-8") << "no folder";
}

// A settings file that is a FIFO, a folder or unreadable is no text file to
// look into: nothing waits on it, and the other files decide.
TEST(Codepage, OnlyRegularFilesAreLookedInto)
{
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("tsDef.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("old.log"));
    writeIn(dir.filePath("MnLog.ini"), "CP932");
    EXPECT_EQ(Codepage::forFolder(dir.path(), "UTF-8").name, "CP932");
}

// A closed month read from a CP932 history, and the next closing written into
// it: the file stays CP932 through and through.
TEST(Codepage, ACp932HistoryIsReadAndAppendedInOneCharacterSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("MnLog.ini");
    writeIn(path, "CP932");
    const Codepage::Choice choice = Codepage::forFolder(dir.path(), "UTF-8");
    {
        IniProfile profile{Codepage(choice.name)};
        EXPECT_EQ(profile.read(path, "202611", QString::fromUtf8("接続回数"), {}), "3");
        ASSERT_TRUE(profile.write(path, "202612", QString::fromUtf8("接続回数"), "5"));
        EXPECT_TRUE(profile.flush().empty());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(QString::fromUtf8("接続回数").toUtf8())) << "UTF-8 in the file";
    EXPECT_EQ(Codepage("CP932").decode(bytes),
              QString::fromUtf8("[202611]\r\n接続回数=3\r\n受信バイト数=115000000\r\n"
                                "[202612]\r\n接続回数=5\r\n"));
}
