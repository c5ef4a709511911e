/*
 * Tests AppendFile::append, which returns nothing on success and otherwise a failure naming the
 * step, the errno code and its text. Records written one after another pile up in order. A failed
 * record must leave the file as it was, so the next record follows the earlier ones directly.
 */
#include "platform/AppendFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary folder; content() gives an empty array when the log cannot be
// opened.
class AppendFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("MyLog.log");

    QByteArray content() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(AppendFileTest, CreatesTheFileAndKeepsEarlierRecords)
{
    EXPECT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    EXPECT_FALSE(AppendFile::append(path, "\"two\"\r\n"));
    EXPECT_EQ(content(), "\"one\"\r\n\"two\"\r\n");
}

TEST_F(AppendFileTest, ARecordThatDoesNotFitIsCutOffWhole)
{
    // A file size limit stands in for a disk that fills up in the middle of the record.
    ASSERT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    // SIGXFSZ is ignored, so going past the 20-byte limit fails the write with EFBIG and does not
    // end the test process. The 7-byte first record already fits, and the 104-byte second cannot.
    // The limit and handler are restored before any assertion can return early.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit tight = before;
    tight.rlim_cur = 20;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    const auto failure = AppendFile::append(path, "\"" + QByteArray(100, 'x') + "\"\r\n");
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &old, nullptr);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, EFBIG);
    EXPECT_EQ(failure->step, "write");
    EXPECT_FALSE(failure->description.isEmpty());
    EXPECT_EQ(content(), "\"one\"\r\n");
    EXPECT_FALSE(AppendFile::append(path, "\"two\"\r\n")); // and the next one goes on after it
    EXPECT_EQ(content(), "\"one\"\r\n\"two\"\r\n");
}

TEST_F(AppendFileTest, FailuresNameTheStepAndTheSystemError)
{
    struct Case {
        const char* what;
        QString target;
        int code;
        const char* step;
    } const cases[] = {
        {"full disk", QStringLiteral("/dev/full"), ENOSPC, "write"},
        {"a folder", dir.path(), EISDIR, "open"},
        {"missing folder", dir.filePath("none/MyLog.log"), ENOENT, "open"},
    };
    // /dev/full accepts the open but fails the write with ENOSPC, while a folder and a missing
    // parent folder fail already at open.
    for (const Case& c : cases) {
        const auto failure = AppendFile::append(c.target, "\"x\"\r\n");
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->code, c.code) << c.what;
        EXPECT_EQ(failure->step, c.step) << c.what;
        EXPECT_EQ(failure->description, qt_error_string(c.code)) << c.what;
    }
}

TEST_F(AppendFileTest, ReadOnlyFileIsLeftAsItWas)
{
    // Root is not held back by permission bits, so EACCES cannot be produced there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    ASSERT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    QFile::setPermissions(path, QFile::ReadOwner);
    const auto failure = AppendFile::append(path, "\"two\"\r\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, EACCES);
    EXPECT_EQ(content(), "\"one\"\r\n");
}
