/*
 * Checks c_Log::WriteConnLog, which appends one connection's line to the log file. It covers the
 * exact bytes in UTF-8 and CP932, and the path rules applied to options.LogFN even with logging
 * off. It also covers the failures reported in a single box while later writes still work. Each
 * test starts the fixture's objects, records one connection through c_Time so the running total is
 * known, then calls WriteConnLog with the start and end as text.
 */
#include "LogData.h"
#include "LogFixture.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

class WriteConnLogTest : public LogFixture {
protected:
    QByteArray content(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One connection from 21:15:03 to 22:01:45 that brings the total to 12:34:56.
    void connection()
    {
        // The connection lasts 46:42; in the byte test, the stored 11:48:14 plus 46:42 gives the
        // 12:34:56 of the data files.
        fake.clock.set(at(2000, 3, 1, 21, 15, 3));
        time->StartQueryTick(0);
        fake.clock.set(at(2000, 3, 1, 22, 1, 45));
        time->EndQueryTick();
    }
    QString logPath() const { return appDir + "MyLog.log"; }
};

} // namespace

TEST_F(WriteConnLogTest, TheLineByteForByteInEachCharacterSet)
{
    struct Case {
        const char* codepage;
        QByteArray line;
    } const cases[] = {
        {"UTF-8", LogData::file("MyLog-utf8.log")},
        {"CP932", LogData::file("MyLog-cp932.log")},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.line.isEmpty()) << c.codepage;
        QFile::remove(logPath());
        // The codepage is set before start, since start hands it to the new c_Log. Calling stop at
        // the end of each case makes the next one build afresh.
        codepage = Codepage(c.codepage);
        stored("[CTIME]\r\nCount=4\r\nSum=1900/01/01 11:48:14\r\n");
        options.Log = true;
        start(at(2000, 3, 1, 21));
        connection();
        EXPECT_TRUE(log->WriteConnLog("2000/03/01 21:15:03", "2000/03/01 22:01:45"));
        EXPECT_EQ(content(logPath()), c.line) << c.codepage;
        // The next connection goes after it and leaves it as it was.
        EXPECT_TRUE(log->WriteConnLog("2000/03/01 21:15:03", "2000/03/01 22:01:45"));
        EXPECT_EQ(content(logPath()), c.line + c.line) << c.codepage;
        EXPECT_TRUE(fake.messageBox.shown.isEmpty());
        stop();
    }
}

TEST_F(WriteConnLogTest, PathRulesApplyAndStayInTheOptionsEvenWithTheLogOff)
{
    ASSERT_TRUE(QDir(appDir).mkdir("logs"));
    struct Case {
        QString logFN;
        bool on;
        QString expected;
    } const cases[] = {
        {appDir + "logs/conn", false, appDir + "logs/conn.log"},
        {appDir + "logs/conn", true, appDir + "logs/conn.log"},
        {appDir + "logs/CONN.TXT", true, appDir + "logs/CONN.TXT"},
        {appDir + "gone/conn.txt", true, appDir + "MyLog.log"},
    };
    start(at(2000, 3, 1, 21));
    connection();
    for (const Case& c : cases) {
        options.LogFN = c.logFN;
        options.Log = c.on;
        // Each call rewrites options.LogFN by the path rules whether or not logging is on, but
        // creates the file only when it is. A missing folder falls back to MyLog.log in the
        // application folder.
        EXPECT_TRUE(log->WriteConnLog("a", "b"));
        EXPECT_EQ(options.LogFN, c.expected);
        EXPECT_EQ(QFile::exists(c.expected), c.on) << c.logFN.toStdString();
        // Removed so the existence check of the next case starts clean.
        QFile::remove(c.expected);
    }
    // The longer name is what the options save at the end.
    options.LogFN = appDir + "logs/conn";
    log->WriteConnLog("a", "b");
    options.save(store, "now");
    EXPECT_EQ(store.GetIniString("FOPT", "LogFN", ""), appDir + "logs/conn.log");
}

TEST_F(WriteConnLogTest, AFailureIsReportedAndTheProgramGoesOn)
{
    ASSERT_TRUE(QDir(appDir).mkdir("folder.log"));
    ASSERT_TRUE(QFile::link("/dev/full", appDir + "full.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(appDir + "fifo.log").constData(), 0600), 0);
    const QString notRegular = QStringLiteral("not a regular file");
    // A folder fails at open with EISDIR and the system's text. A link to a device and a FIFO fail
    // at open with EINVAL and "not a regular file" before any write, so nothing blocks.
    struct Case {
        QString logFN;
        int code;
        const char* step;
        QString description;
    } const cases[] = {
        {appDir + "folder.log", EISDIR, "open", qt_error_string(EISDIR)},
        {appDir + "full.log", EINVAL, "open", notRegular}, // a device behind a link
        {appDir + "fifo.log", EINVAL, "open", notRegular}, // nobody reads: must not hang
    };
    options.Log = true;
    start(at(2000, 3, 1, 21));
    connection();
    for (const Case& c : cases) {
        fake.messageBox.shown.clear();
        options.LogFN = c.logFN;
        EXPECT_FALSE(log->WriteConnLog("2000/03/01 21:15:03", "2000/03/01 22:01:45"));
        ASSERT_EQ(fake.messageBox.shown.size(), 1);
        // The box text is Err:<code>, CRLF, WriteConnLog.<step>, two spaces, the description, a
        // colon and the path, shown with style 16. The failed path stays in the options, not
        // replaced by the fallback.
        EXPECT_EQ(fake.messageBox.shown[0].text, "Err:" + QString::number(c.code) +
                                                     "\r\nWriteConnLog." + c.step + "  " +
                                                     c.description + ": " + c.logFN);
        EXPECT_EQ(fake.messageBox.shown[0].style, 16);
        EXPECT_EQ(fake.messageBox.shown[0].title, "Tessa");
        EXPECT_EQ(options.LogFN, c.logFN);
    }
    options.LogFN = logPath();
    // A later write to a regular file succeeds, so a failure leaves logging usable; the line ends
    // with the connection's 0000:46:42.
    EXPECT_TRUE(log->WriteConnLog("2000/03/01 21:15:03", "2000/03/01 22:01:45"));
    EXPECT_TRUE(content(logPath()).endsWith(" : 0000:46:42\"\r\n"));
}

TEST_F(WriteConnLogTest, ReadOnlyFolderIsReported)
{
    ASSERT_TRUE(QDir(appDir).mkdir("ro"));
    QFile::setPermissions(appDir + "ro", QFile::ReadOwner | QFile::ExeOwner);
    // If writing into the read-only folder still works, as with rights that ignore permissions,
    // the folder is made writable again and the test is skipped.
    if (QFile probe(appDir + "ro/probe"); probe.open(QIODevice::WriteOnly)) {
        probe.close();
        QFile::setPermissions(appDir + "ro",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore permissions";
    }
    options.Log = true;
    options.LogFN = appDir + "ro/conn.log";
    start(at(2000, 3, 1, 21));
    connection();
    EXPECT_FALSE(log->WriteConnLog("a", "b"));
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_TRUE(fake.messageBox.shown[0].text.startsWith("Err:" + QString::number(EACCES)));
    QFile::setPermissions(appDir + "ro", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
