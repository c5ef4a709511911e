#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <unistd.h>

// A virtual display (Xvfb) of the test's own, on a free display number; empty
// name() when none could be started.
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
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};
