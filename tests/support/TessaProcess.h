#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the real tessa program offscreen. Everything it could read of the
// machine is a folder under `home`: its settings folder (TESSA_HOME), HOME,
// XDG_CONFIG_HOME, the runtime folder that holds the instance socket, and the
// pppd peers and run folders. Two runs with the same home meet as a first and
// a second instance.
class TessaProcess {
public:
    // extraEnv: NAME=VALUE sets a variable, a bare NAME removes it.
    explicit TessaProcess(const QString& home, const QStringList& args = {},
                          const QStringList& extraEnv = {});
    ~TessaProcess();
    TessaProcess(const TessaProcess&) = delete;
    TessaProcess& operator=(const TessaProcess&) = delete;

    // True once the program takes commands on its instance socket: its
    // controller is loaded, its first view made and its signal handling set up.
    bool waitUntilReady(int timeoutMs = 15000);
    void signal(int sig);
    // Waits for the end; false on time-out.
    bool waitForExit(int timeoutMs = 15000);
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    // All it has written to its standard error so far.
    QByteArray stderrText();
    // All it has written to its standard output so far.
    QByteArray stdoutText();
    // Waits until its standard error holds the text (at least that many
    // times); false on time-out or end.
    bool waitForStderr(const QByteArray& text, int timeoutMs = 15000, int times = 1);
    qint64 pid() const { return m_process.processId(); }
    // What `tessa --status --json` prints of the running program with this
    // home: its entry, state and figures; empty when none answers.
    QJsonObject status() const;

    // The instance socket of the runs with this home.
    static QString socketPath(const QString& home);

private:
    QProcess m_process;
    QString m_home;
    QString m_socket;
    QByteArray m_stderr;
    QByteArray m_stdout;
};
