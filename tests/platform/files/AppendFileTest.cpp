/*
 * Checks AppendFile::append. It adds one record to the end of a file, after a first line if the
 * file is empty. It returns nothing on success, or a failure with errno, the failing step and a
 * description. A record that cannot be written whole is taken back, so earlier records stay and
 * the next append follows them. A device, FIFO, or link to one is refused at open, before anything
 * is written.
 */
#include "platform/files/AppendFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class AppendFileTest : public ::testing::Test {
protected:
    // The folder lives as long as the fixture, so path is valid for each test.
    QTemporaryDir dir;
    QString path = dir.filePath("MyLog.log");

    // A file that cannot be opened reads as empty, just as an empty file does.
    QByteArray content() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(AppendFileTest, CreatesTheFileAndKeepsEarlierRecords)
{
    // append returns an optional failure, so false means the record was written.
    EXPECT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    EXPECT_FALSE(AppendFile::append(path, "\"two\"\r\n"));
    EXPECT_EQ(content(), "\"one\"\r\n\"two\"\r\n");
}

TEST_F(AppendFileTest, AFirstLineComesOnlyIntoAnEmptyFile)
{
    // The head goes in only on the first call, while the file is still empty.
    EXPECT_FALSE(AppendFile::append(path, "one\r\n", "head\r\n"));
    EXPECT_FALSE(AppendFile::append(path, "two\r\n", "head\r\n"));
    EXPECT_EQ(content(), "head\r\none\r\ntwo\r\n");
}

TEST_F(AppendFileTest, ARecordThatDoesNotFitIsCutOffWhole)
{
    // A file size limit stands in for a disk that fills up in the middle of the record.
    ASSERT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of ending the
    // process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit tight = before;
    // The 7-byte first record fits under 20 bytes. The new record is 104 bytes, so its write runs
    // into the limit partway, and whatever part of it landed must be taken back.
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

// A FIFO (with or without a reader), a device or a link to one is refused at
// once: nothing waits for a reader and nothing is written into a device.
TEST_F(AppendFileTest, FailuresNameTheStepAndTheSystemError)
{
    const QString fifo = dir.filePath("fifo.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString readFifo = dir.filePath("read.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(readFifo).constData(), 0600), 0);
    // O_NONBLOCK lets the reader open without waiting for a writer, so this FIFO has a reader when
    // append tries it.
    const int reader = ::open(QFile::encodeName(readFifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QString zero = dir.filePath("zero.log");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString notRegular = QStringLiteral("not a regular file");
    struct Case {
        const char* what;
        QString target;
        int code;
        const char* step;
        QString description;
    } const cases[] = {
        {"a device", QStringLiteral("/dev/full"), EINVAL, "open", notRegular},
        {"a FIFO nobody reads", fifo, EINVAL, "open", notRegular},
        {"a FIFO with a reader", readFifo, EINVAL, "open", notRegular},
        {"a link to a device", zero, EINVAL, "open", notRegular},
        {"a folder", dir.path(), EISDIR, "open", qt_error_string(EISDIR)},
        {"missing folder", dir.filePath("none/MyLog.log"), ENOENT, "open", qt_error_string(ENOENT)},
    };
    for (const Case& c : cases) {
        const auto failure = AppendFile::append(c.target, "\"x\"\r\n");
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->code, c.code) << c.what;
        EXPECT_EQ(failure->step, c.step) << c.what;
        EXPECT_EQ(failure->description, c.description) << c.what;
    }
    char buf[8];
    // A read returning 0 or -1 shows that no byte reached the FIFO.
    EXPECT_LE(::read(reader, buf, sizeof buf), 0); // nothing reached the reader
    ::close(reader);
}

TEST_F(AppendFileTest, ALinkToARegularFileIsWrittenThrough)
{
    ASSERT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    const QString link = dir.filePath("link.log");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(AppendFile::append(link, "\"two\"\r\n"));
    // The link stays a link: the record went into the file behind it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(content(), "\"one\"\r\n\"two\"\r\n");
}

TEST_F(AppendFileTest, ReadOnlyFileIsLeftAsItWas)
{
    // Root can write despite the permission bits, so the failure could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    ASSERT_FALSE(AppendFile::append(path, "\"one\"\r\n"));
    QFile::setPermissions(path, QFile::ReadOwner);
    const auto failure = AppendFile::append(path, "\"two\"\r\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, EACCES);
    // The failed call leaves the earlier record as it was.
    EXPECT_EQ(content(), "\"one\"\r\n");
}
