#include "support/TessaProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

TessaProcess::TessaProcess(const QString& home, const QStringList& args,
                           const QStringList& extraEnv)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSA_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own, so that runs in parallel are not second instances.
    const QString runtime = home + QStringLiteral("/.runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    // Some runs preload libfaketime; a sanitized build must accept that it comes first.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS",
               (asan.isEmpty() ? QString() : asan + u':') + "verify_asan_link_order=0");
    for (const QString& kv : extraEnv)
        env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    m_process.setProcessEnvironment(env);
    m_process.start(QStringLiteral(TESSA_BINARY), args);
}

TessaProcess::~TessaProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool TessaProcess::waitUntilReady(int timeoutMs)
{
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    const QString status = QStringLiteral("/proc/%1/status").arg(m_process.processId());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
        QFile f(status);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line.startsWith("SigCgt:") &&
                    (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1))))
                    return true;
            }
        }
        QThread::msleep(20);
    }
    return false;
}

void TessaProcess::signal(int sig)
{
    ::kill(static_cast<pid_t>(m_process.processId()), sig);
}

bool TessaProcess::waitForExit(int timeoutMs)
{
    return m_process.waitForFinished(timeoutMs);
}
