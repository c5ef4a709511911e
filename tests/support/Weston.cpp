/*
 * Starts a private weston for a test and answers questions about what it shows. The constructor
 * gives weston a runtime folder of its own and launches it on a socket there. It then polls until
 * weston-debug reports an output, and leaves socket() empty on any failure. sceneGraph,
 * topLevelPosition and screenshot each run a short-lived client with clientEnvironment, so they
 * reach only this compositor. xDisplay instead reads weston's own merged output, kept in m_log
 * across calls, and the destructor stops the server, forcing it after five seconds.
 */
#include "support/Weston.h"

#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

Weston::Weston(bool xwayland, const QString& nestedIn)
{
    // Without a temporary folder nothing is started and socket() stays empty.
    if (!m_runtime.isValid())
        return;
    // Owner-only access, as the XDG base directory rules ask of a runtime folder.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Removing the desktop's WAYLAND_DISPLAY, and DISPLAY unless nesting, keeps weston and its
    // XWayland from reaching the user's own session.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (nestedIn.isEmpty())
        env.remove(QStringLiteral("DISPLAY"));
    else
        env.insert(QStringLiteral("DISPLAY"), nestedIn);
    m_server.setProcessEnvironment(env);
    // Merged so that xDisplay finds XWayland's "listening on display" line in the one stream it
    // reads.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{nestedIn.isEmpty() ? QStringLiteral("--backend=headless-backend.so")
                                        : QStringLiteral("--backend=x11-backend.so"),
                     QStringLiteral("--socket=wayland-test"),
                     QStringLiteral("--use-pixman"),
                     QStringLiteral("--width=800"),
                     QStringLiteral("--height=480"),
                     QStringLiteral("--no-config"),
                     QStringLiteral("--idle-time=0"),
                     QStringLiteral("--debug")}; // the screenshooter and weston-debug
    if (xwayland)
        args << QStringLiteral("--xwayland");
    m_server.start(QStringLiteral("weston"), args);
    if (!m_server.waitForStarted(5000))
        return;
    const QString socket = m_runtime.filePath(QStringLiteral("wayland-test"));
    // The socket exists before weston serves it; its shell is up once it
    // describes its scene.
    m_socket = socket;
    // Polled every 100 ms for up to 10 s; weston-debug only answers because of --debug above. If
    // weston dies or never lists Output 0, m_socket is cleared and socket() reports failure.
    if (!waitUntil(
            [&] {
                return m_server.state() == QProcess::Running && QFile::exists(socket) &&
                       sceneGraph().contains(QStringLiteral("Output 0"));
            },
            10000, 100))
        m_socket.clear();
}

Weston::~Weston()
{
    m_server.terminate();
    // terminate asks weston to quit; a server still running after 5 s is killed.
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}

QString Weston::xDisplay(int timeoutMs)
{
    // Static, so the pattern is built once for all calls.
    static const QRegularExpression listening(QStringLiteral("listening on display (:\\d+)"));
    QRegularExpressionMatch match;
    waitUntil(
        [&] {
            // Each poll waits up to 20 ms for output and appends it; matching the whole log rather
            // than the new chunk finds a line split over two reads, and a later call finds it
            // again at once.
            m_server.waitForReadyRead(20);
            m_log += m_server.readAll();
            match = listening.match(QString::fromLocal8Bit(m_log));
            // Stops early when weston has ended, so a dead server does not cost the full timeout.
            return match.hasMatch() || m_server.state() != QProcess::Running;
        },
        timeoutMs, 10);
    return match.hasMatch() ? match.captured(1) : QString();
}

QProcessEnvironment Weston::clientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // An absolute path; XDG_RUNTIME_DIR is set too for clients that look there.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"),
               m_runtime.filePath(QStringLiteral("wayland-test")));
    return env;
}

QString Weston::sceneGraph() const
{
    QProcess client;
    client.setProcessEnvironment(clientEnvironment());
    client.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    // A client hanging for 5 s is killed and yields an empty text, which the constructor's
    // readiness check treats as not ready yet.
    if (!client.waitForFinished(5000)) {
        client.kill();
        client.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(client.readAllStandardOutput());
}

QPoint Weston::topLevelPosition(qint64 pid) const
{
    // "View 0 (role xdg_toplevel, PID 123, ...):" and on the next line
    // "position: (371, 262) -> (714, 358)".
    const QRegularExpression view(
        QStringLiteral(R"(role xdg_toplevel, PID %1,[^\n]*\n\s*position: \((-?\d+), (-?\d+)\))")
            .arg(pid));
    // The PID is put into the pattern, and [^\n]* keeps the match on that view's own header line,
    // so the position read is the one right below it; only the first, signed corner is captured
    // and the first matching view wins.
    const QRegularExpressionMatch m = view.match(sceneGraph());
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
}

bool Weston::screenshot(const QString& pngPath) const
{
    // A fresh empty folder as working directory, since the screenshooter writes its file there;
    // exactly one match then proves it is this shot. The folder is deleted on return.
    QTemporaryDir work;
    QProcess client;
    client.setProcessEnvironment(clientEnvironment());
    client.setWorkingDirectory(work.path());
    client.start(QStringLiteral("weston-screenshooter"), {});
    if (!client.waitForFinished(10000) || client.exitCode() != 0)
        return false;
    const QStringList shots =
        QDir(work.path()).entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files);
    if (shots.size() != 1)
        return false;
    // QFile::copy does not overwrite, so an older file is removed first.
    QFile::remove(pngPath);
    return QFile::copy(work.filePath(shots.constFirst()), pngPath);
}
