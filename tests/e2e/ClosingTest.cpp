#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// A virtual display of the test's own, on a free display number.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        for (int n = 70 + ::getpid() % 50; n < 200; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_name = QStringLiteral(":%1").arg(n);
            m_server.start("Xvfb", {m_name, "-screen", "0", "800x480x24", "-nolisten", "tcp"});
            m_server.waitForStarted();
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 5000 && m_server.state() == QProcess::Running) {
                if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                    return;
                QThread::msleep(50);
            }
            m_server.kill();
            m_server.waitForFinished();
        }
        m_name.clear();
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(3000);
    }
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

QString xdotool(const QString& display, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Waits for a message box of the program, reads nothing from it, and answers
// with a key as a person would.
bool answer(const QString& display, const QString& key)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        const QString id =
            xdotool(display, {"search", "--onlyvisible", "--name", "^Tessa$"}).section('\n', -1);
        if (!id.isEmpty()) {
            xdotool(display, {"windowfocus", "--sync", id});
            QThread::msleep(300);
            xdotool(display, {"key", key});
            QThread::msleep(700);
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

} // namespace

// Across a month end under a faked clock, the telephone closing is answered Yes
// and the provider closing No, by keyboard. The call ends well before midnight
// however long the start takes (up to about five seconds here).
TEST(Closing, MonthEndAnsweredByKeyboardOnAVirtualDisplay)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"),
                    "[DEF]\r\nSplash=True\r\n[FOPT]\r\nMnthLog=True\r\n"
                    "[CTIME]\r\nCount=4\r\nSum=1900/01/01 02:00:00\r\n[CTEL]\r\nSum=250\r\n"
                    "[CPRB]\r\nSum=40\r\n[CLOG]\r\nODate=2026/11/30\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\nat 10 8192 A\nat 40 gone A\n");

    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(),
                        "LD_PRELOAD=" + RequiredTools::kFakeTime,
                        "FAKETIME=@2026-11-30 23:57:00 x20", "FAKETIME_NO_CACHE=1"});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(answer(display.name(), "Return")) << "no telephone closing question";
    ASSERT_TRUE(answer(display.name(), "Escape")) << "no provider closing question";
    ASSERT_TRUE(answer(display.name(), "Return")) << "no notice that nothing was reset";
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());

    const QString history = QString::fromUtf8(E2eFiles::read(home.filePath("MnLog.ini")));
    EXPECT_TRUE(history.startsWith("[202611]\r\n")) << history.toStdString();
    // The call just before midnight added its units to the 250 yen of the month.
    const qsizetype at = history.indexOf(QString::fromUtf8("電話料金="));
    ASSERT_GE(at, 0) << history.toStdString();
    EXPECT_GT(history.mid(at + 5).section('\r', 0, 0).toInt(), 250) << history.toStdString();
    EXPECT_TRUE(history.contains(QString::fromUtf8("回数=5\r\n"))) << history.toStdString();
    EXPECT_FALSE(history.contains(QString::fromUtf8("プロバイダ料金"))) << history.toStdString();
    const QByteArray ini = E2eFiles::read(home.filePath("tsDef.ini"));
    EXPECT_TRUE(ini.contains("[CTEL]\r\nSum=0\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("[CPRB]\r\nSum=40\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("[CTIME]\r\nCount=0\r\nSum=1900/01/01 00:00:00\r\n"))
        << ini.constData();
}
