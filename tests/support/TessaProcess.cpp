#include "support/TessaProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString makeFolder(const QString& path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Whether a program accepts connections on the socket (a file left by a killed
// run refuses them).
bool accepts(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

QString TessaProcess::socketPath(const QString& home)
{
    return home + QStringLiteral("/.machine/runtime/tessa/instance.sock");
}

TessaProcess::TessaProcess(const QString& home, const QStringList& args,
                           const QStringList& extraEnv)
    : m_home(home), m_socket(socketPath(home))
{
    const QString machine = home + QStringLiteral("/.machine");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TESSA_DIALUP"));
    env.insert("TESSA_HOME", home);
    env.insert("HOME", makeFolder(machine + QStringLiteral("/home")));
    env.insert("XDG_CONFIG_HOME", makeFolder(machine + QStringLiteral("/config")));
    env.insert("XDG_RUNTIME_DIR", makeFolder(machine + QStringLiteral("/runtime")));
    env.insert("TESSA_PPP_PEERS", makeFolder(machine + QStringLiteral("/ppp/peers")));
    env.insert("TESSA_PPP_RUN", makeFolder(machine + QStringLiteral("/ppp/run")));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A faked clock must not fake file times too: fontconfig would find its
    // caches stale and rewrite the machine's font cache.
    env.insert("NO_FAKE_STAT", "1");
    // No sound driver: the sound library plays on threads of its own that end
    // by themselves, and one ending while the leak checker stops every thread
    // at exit crashes the checker (seen under load). Tessa then rings the
    // display's bell, and no test touches the machine's sound devices.
    env.insert("CANBERRA_DRIVER", "none");
    // Some runs preload libfaketime; a sanitized build must accept that it comes first.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS",
               (asan.isEmpty() ? QString() : asan + u':') + "verify_asan_link_order=0");
    for (const QString& kv : extraEnv) {
        if (kv.contains(u'='))
            env.insert(kv.section('=', 0, 0), kv.section('=', 1));
        else
            env.remove(kv); // a bare name: the variable is not set at all
    }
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
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs && m_process.state() == QProcess::Running) {
        if (accepts(m_socket))
            return true;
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
    const bool ended = m_process.waitForFinished(timeoutMs);
    // A crash (a sanitizer's report ends in an abort) is worth its words in
    // the test's output, whichever test it happens in.
    if (ended && m_process.exitStatus() == QProcess::CrashExit)
        std::cerr << "tessa ended by signal " << m_process.exitCode() << "; its error output:\n"
                  << stderrText().toStdString() << std::endl;
    return ended;
}

QByteArray TessaProcess::stderrText()
{
    m_stderr += m_process.readAllStandardError();
    return m_stderr;
}

QByteArray TessaProcess::stdoutText()
{
    m_stdout += m_process.readAllStandardOutput();
    return m_stdout;
}

QJsonObject TessaProcess::status() const
{
    TessaProcess asking(m_home, {QStringLiteral("--status"), QStringLiteral("--json")});
    if (!asking.waitForExit() || asking.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(asking.stdoutText()).object();
}

bool TessaProcess::waitForStderr(const QByteArray& text, int timeoutMs, int times)
{
    QElapsedTimer timer;
    timer.start();
    while (stderrText().count(text) < times) {
        if (timer.elapsed() >= timeoutMs || m_process.state() == QProcess::NotRunning)
            return stderrText().count(text) >= times;
        m_process.waitForReadyRead(50);
    }
    return true;
}
