/*
 * Tests FileDialog against a chooser that records each request it gets and answers from a queue of
 * outcomes. The filter's bar-separated description and pattern pairs are checked both as stored
 * and as handed on to the chooser. The cancel, file-name and maximum-size rules are checked on
 * what ShowOpen leaves behind.
 */
#include "ui/FileDialog.h"
#include "fakes/FakeFileChooser.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Two description|pattern pairs; the first pattern lists two suffixes separated by a semicolon.
const QString kLogFilter =
    QStringLiteral("テキストファイル，ログファイル(*.txt,*.log)|*.txt;*.log|(*.*)|*.*");

TEST(FileDialog, FilterIsKeptWithNulsInPlaceOfBars)
{
    FakeFileChooser chooser;
    FileDialog d(chooser);
    // Filter() gives the text back with each bar turned into a NUL and one more NUL at the end,
    // four in all.
    d.setFilter(kLogFilter);
    const QString nul(QChar(0));
    EXPECT_EQ(d.Filter(), QStringLiteral("テキストファイル，ログファイル(*.txt,*.log)") + nul +
                              "*.txt;*.log" + nul + "(*.*)" + nul + "*.*" + nul);
    EXPECT_FALSE(d.Filter().contains(u'|'));
}

TEST(FileDialog, ShowOpenPassesTheRequestOn)
{
    FakeFileChooser chooser;
    QWidget owner;
    FileDialog d(chooser);
    d.setHwndOwner(&owner);
    d.setDialogTitle(QStringLiteral("ログの書き込み先"));
    d.setFilter(kLogFilter);
    d.setInitDir(QStringLiteral("/opt/tessa/"));
    d.setFileName(QStringLiteral("MyLog.log"));
    d.setDefaultExt(QStringLiteral("log"));
    d.ShowOpen();
    // Each Show call makes exactly one request, so the ShowSave below becomes request 1.
    ASSERT_EQ(chooser.requests.size(), 1);
    const FileChooserService::Request& r = chooser.requests[0];
    EXPECT_EQ(r.kind, FileChooserService::Kind::Open);
    EXPECT_EQ(r.owner, &owner);
    EXPECT_EQ(r.title, QStringLiteral("ログの書き込み先"));
    EXPECT_EQ(r.folder, QStringLiteral("/opt/tessa/"));
    EXPECT_EQ(r.fileName, QStringLiteral("MyLog.log"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("log"));
    // Each pair becomes one entry. The semicolon-separated patterns come out space-separated in
    // parentheses after the description text, and "*.*" comes out as "*".
    EXPECT_EQ(r.filters,
              QStringList({QStringLiteral("テキストファイル，ログファイル (*.txt *.log)"),
                           QStringLiteral("(*)")}));
    // With no index set, the request asks for entry 0.
    EXPECT_EQ(r.filterIndex, 0);
    d.setFilterIndex(2);
    d.ShowSave();
    ASSERT_EQ(chooser.requests.size(), 2);
    EXPECT_EQ(chooser.requests[1].kind, FileChooserService::Kind::Save);
    // Filter index 2, the second pair, arrives as entry 1.
    EXPECT_EQ(chooser.requests[1].filterIndex, 1);
}

TEST(FileDialog, CancelOutcomes)
{
    // An empty outcome is a cancel. A cancel leaves the file name at start.log and APIReturn at 0,
    // and Canceled turns true only with cancelError set. A later choice takes the file name and
    // sets APIReturn to 1, but leaves Canceled true.
    const struct {
        const char* name;
        bool cancelError;
        QStringList outcomes; // empty text: a cancel
        bool canceled;
        const char* fileName;
        int apiReturn;
    } cases[] = {
        {"CancelReported", true, {""}, true, "start.log", 0},
        {"CancelNotAskedFor", false, {""}, false, "start.log", 0},
        {"Chosen", true, {"/home/u/a.log"}, false, "/home/u/a.log", 1},
        {"ChoiceAfterCancelStaysCanceled", true, {"", "/home/u/b.txt"}, true, "/home/u/b.txt", 1},
    };
    for (const auto& c : cases) {
        FakeFileChooser chooser;
        chooser.outcomes = c.outcomes;
        FileDialog d(chooser);
        d.setCancelError(c.cancelError);
        d.setFileName(QStringLiteral("start.log"));
        for (qsizetype i = 0; i < c.outcomes.size(); ++i)
            d.ShowOpen();
        EXPECT_EQ(d.Canceled(), c.canceled) << c.name;
        EXPECT_EQ(d.FileName(), QString::fromUtf8(c.fileName)) << c.name;
        EXPECT_EQ(d.APIReturn(), c.apiReturn) << c.name;
    }
}

TEST(FileDialog, MaxFileSizeBoundsTheReturnedPath)
{
    // A maxFileSize of zero or below works as 255. A path comes back only when it is shorter than
    // the limit, so 254 and 39 pass while 255 and 40 do not. A path that is too long reads as a
    // cancel with ExtendedError kBufferTooSmall.
    const struct {
        int maxFileSize;
        int pathLength;
        bool comesBack;
    } cases[] = {{0, 254, true}, {0, 255, false}, {-5, 254, true},
                 {40, 39, true}, {40, 40, false}, {1000, 600, true}};
    for (const auto& c : cases) {
        FakeFileChooser chooser;
        // "/" plus pathLength - 1 letters, so the path is exactly pathLength characters long.
        const QString path = QStringLiteral("/") + QString(c.pathLength - 1, u'a');
        chooser.setNextChoice(path);
        FileDialog d(chooser);
        d.setCancelError(true);
        d.setMaxFileSize(c.maxFileSize);
        d.ShowOpen();
        EXPECT_EQ(d.FileName() == path, c.comesBack) << c.maxFileSize << "/" << c.pathLength;
        EXPECT_EQ(d.Canceled(), !c.comesBack) << c.maxFileSize << "/" << c.pathLength;
        EXPECT_EQ(d.ExtendedError(), c.comesBack ? 0 : FileDialog::kBufferTooSmall);
    }
}

} // namespace
