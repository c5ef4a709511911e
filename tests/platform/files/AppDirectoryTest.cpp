/*
 * Checks AppDirectory::locate and isInstalled. locate, as called here with the executable's
 * folder, TESSA_HOME, a config folder and a home folder, returns the data folder with a trailing
 * slash and creates it. The order expected is TESSA_HOME, then the executable's folder if it is
 * writable and not installed, then config/tessa, then home/.config/tessa. isInstalled decides
 * whether a folder is a system or installed one.
 */
#include "platform/files/AppDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AppDirectory, TessaHomeWinsThenAWritableExecutableFolder)
{
    QTemporaryDir tmp;
    const QString home = tmp.filePath("home");
    // home does not exist beforehand, so locate must create it.
    EXPECT_EQ(AppDirectory::locate(tmp.path(), home, "", "/nonexistent"), home + "/");
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_EQ(AppDirectory::locate(tmp.path(), "", "", "/nonexistent"), tmp.path() + "/");
}

TEST(AppDirectory, UnwritableExecutableFolderFallsBackToTheConfigFolder)
{
    QTemporaryDir tmp;
    // The path never exists, so it can't be written to.
    const QString exe = tmp.filePath("gone"); // cannot be written to by anybody
    EXPECT_EQ(AppDirectory::locate(exe, "", tmp.filePath("xdg"), tmp.path()),
              tmp.filePath("xdg/tessa/"));
    EXPECT_EQ(AppDirectory::locate(exe, "", "", tmp.path()), tmp.filePath(".config/tessa/"));
    EXPECT_TRUE(QDir(tmp.filePath(".config/tessa")).exists());
}

// An installed program never keeps its files beside itself, even where it may
// write (root in /usr/bin).
TEST(AppDirectory, InstalledProgramFolders)
{
    QTemporaryDir tmp;
    // Matching goes by whole path components, so /usrlocal/bin and /optional/bin are not
    // installed.
    const struct {
        QString dir;
        bool installed;
    } cases[] = {
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/bin", true},
        {"/sbin", true},
        {"/opt/tessa/bin", true},
        {"/usr", true},
        {"/usrlocal/bin", false},
        {"/optional/bin", false},
        {tmp.path(), false},
        {tmp.filePath("bin"), false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppDirectory::isInstalled(c.dir), c.installed) << c.dir.toStdString();
}

TEST(AppDirectory, AnInstalledTreeIsKnownByItsDocumentation)
{
    QTemporaryDir tmp;
    const QString bin = tmp.filePath("prefix/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_FALSE(AppDirectory::isInstalled(bin));
    EXPECT_EQ(AppDirectory::locate(bin, "", "", tmp.path()), bin + "/");

    // A share/doc/tessa folder under the prefix marks the bin beside it as installed. locate then
    // falls back to the config folder and leaves bin empty.
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("prefix/share/doc/tessa")));
    EXPECT_TRUE(AppDirectory::isInstalled(bin));
    EXPECT_EQ(AppDirectory::locate(bin, "", tmp.filePath("xdg"), tmp.path()),
              tmp.filePath("xdg/tessa/"));
    EXPECT_TRUE(QDir(bin).isEmpty());
    // TESSA_HOME still wins.
    EXPECT_EQ(AppDirectory::locate(bin, bin, "", tmp.path()), bin + "/");
}

TEST(AppDirectory, ALinkIntoTheSystemFoldersCounts)
{
    QTemporaryDir tmp;
    const QString link = tmp.filePath("bin");
    // The link is followed, so a temporary name that points at /usr/bin counts as installed.
    ASSERT_TRUE(QFile::link("/usr/bin", link));
    EXPECT_TRUE(AppDirectory::isInstalled(link));
}
