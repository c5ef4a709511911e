#include "support/TessaProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of a key in the saved settings file.
QByteArray saved(const QString& ini, const QByteArray& section, const QByteArray& key)
{
    QByteArray current;
    for (QByteArray line : readFile(ini).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            current = line.mid(1, line.size() - 2);
        else if (current == section && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

bool waitForFile(const QString& path, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (QFile(path).size() > 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

const char* const kFakeTime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

} // namespace

// The real program on a scripted line: one connection is counted, logged and saved.
TEST(Line, AScriptedConnectionIsCountedLoggedAndSaved)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    writeFile(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n"
                   "[CTIME]\r\nCount=2\r\nSum=1900/01/01 01:00:00\r\n");
    writeFile(home.filePath("line.txt"), "entry A\nentry B\nat 1 2 B\nat 2 8192 B\nat 5 gone B\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(waitForFile(home.filePath("MyLog.log"), 20000));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(saved(ini, "CTIME", "Count"), "3");
    const QByteArray sum = saved(ini, "CTIME", "Sum");
    EXPECT_GE(sum, "1900/01/01 01:00:02") << sum.constData();
    EXPECT_LE(sum, "1900/01/01 01:00:08") << sum.constData(); // a slow tick ends it late
    EXPECT_EQ(readFile(home.filePath("MyLog.log")).count("\r\n"), 1);
}

TEST(Line, AnUnreadableScriptIsRefusedBeforeAnythingStarts)
{
    QTemporaryDir home;
    writeFile(home.filePath("line.txt"), "entry A\nat soon 8192 A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 2);
    const QString err = QString::fromUtf8(tessa.stderrText());
    EXPECT_TRUE(err.contains(home.filePath("line.txt"))) << err.toStdString();
    EXPECT_TRUE(err.contains(":2")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("tsDef.ini")));
}

// Under a faked clock running twenty times fast: a call from about 22:58 to 23:05
// pays one day unit and two night units with the default charges. Start-up
// itself runs fast too; the call still begins before 23:00 if it takes up to
// about six seconds.
TEST(Line, TelephoneChargeAcrossTheStartOfTheNightBand)
{
    if (!QFile::exists(kFakeTime))
        GTEST_SKIP() << "libfaketime is not installed";
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    writeFile(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n[CTEL]\r\nSum=100\r\n");
    writeFile(home.filePath("line.txt"), "entry A\nat 60 8192 A\nat 480 gone A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {QStringLiteral("LD_PRELOAD=") + kFakeTime,
                        "FAKETIME=@2026-12-12 22:57:00 x20", "FAKETIME_NO_CACHE=1"});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(waitForFile(home.filePath("MyLog.log"), 60000));
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(saved(ini, "CTEL", "Sum"), "130");
    const QByteArray log = readFile(home.filePath("MyLog.log"));
    EXPECT_TRUE(log.contains("開始[ 2026/12/12 22:5")) << log.constData();
    EXPECT_TRUE(log.contains("終了[ 2026/12/12 23:0")) << log.constData();
}
