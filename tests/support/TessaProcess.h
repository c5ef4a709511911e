#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the real tessa program offscreen with its home in a folder of the test's.
class TessaProcess {
public:
    explicit TessaProcess(const QString& home, const QStringList& args = {},
                          const QStringList& extraEnv = {});
    ~TessaProcess();
    TessaProcess(const TessaProcess&) = delete;
    TessaProcess& operator=(const TessaProcess&) = delete;

    // True once the program handles SIGTERM, i.e. it has finished starting.
    bool waitUntilReady(int timeoutMs = 15000);
    void signal(int sig);
    // Waits for the end; false on time-out.
    bool waitForExit(int timeoutMs = 15000);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QByteArray stderrText() { return m_process.readAllStandardError(); }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};
