#pragma once

#include <QProcess>
#include <QString>

// A virtual display (Xvfb) of the test's own; empty name() when none could be
// started. Xvfb picks the display number itself and writes it once it takes
// connections, so tests started side by side never share one.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start("Xvfb",
                       {"-displayfd", "1", "-screen", "0", "800x480x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted())
            return;
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        bool ok = false;
        const int n = number.trimmed().toInt(&ok);
        if (ok && number.endsWith('\n'))
            m_name = QStringLiteral(":%1").arg(n);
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
