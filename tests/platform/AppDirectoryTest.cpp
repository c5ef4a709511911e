/*
 * Checks how AppDirectory::locate picks the program's folder. A given home folder wins and is
 * created. Otherwise the executable's folder is used when it can be written, and after that the
 * config folder, or .config under the last argument. Each result is returned with a trailing
 * slash.
 */
#include "platform/AppDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AppDirectory, TessaHomeWinsThenAWritableExecutableFolder)
{
    QTemporaryDir tmp;
    const QString home = tmp.filePath("home");
    EXPECT_EQ(AppDirectory::locate(tmp.path(), home, "", "/nonexistent"), home + "/");
    EXPECT_TRUE(QDir(home).exists());
    EXPECT_EQ(AppDirectory::locate(tmp.path(), "", "", "/nonexistent"), tmp.path() + "/");
}

TEST(AppDirectory, UnwritableExecutableFolderFallsBackToTheConfigFolder)
{
    QTemporaryDir tmp;
    const QString exe = tmp.filePath("gone"); // cannot be written to by anybody
    EXPECT_EQ(AppDirectory::locate(exe, "", tmp.filePath("xdg"), tmp.path()),
              tmp.filePath("xdg/tessa/"));
    EXPECT_EQ(AppDirectory::locate(exe, "", "", tmp.path()), tmp.filePath(".config/tessa/"));
    EXPECT_TRUE(QDir(tmp.filePath(".config/tessa")).exists());
}
