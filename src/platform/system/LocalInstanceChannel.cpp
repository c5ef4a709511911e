#include "platform/system/LocalInstanceChannel.h"

#include "platform/system/InstanceConnection.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSocket = QStringLiteral("/instance.sock");
const QString kSocketLock = QStringLiteral("/instance.lock");
const QString kSettingsLock = QStringLiteral(".tessa.lock");
constexpr qsizetype kMaxCommand = 4096; // no command is that long

// The socket's address; false when the path is too long for one.
bool addressOf(const QString& socketPath, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(socketPath);
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

bool peerIsThisUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// Takes a lock; false only when a living instance holds it. A lock that cannot
// be made at all (a read-only folder) is reported and let pass.
bool take(std::unique_ptr<QLockFile>& lock, const QString& path)
{
    lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // only a lock whose process is gone counts as stale
    if (lock->tryLock(0))
        return true;
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    qWarning("tessa: cannot create %s", qPrintable(path));
    return true;
}

} // namespace

LocalInstanceChannel::LocalInstanceChannel(const QString& settingsFolder,
                                           const QString& socketFolder, QObject* parent)
    : QObject(parent), m_settingsFolder(settingsFolder), m_folder(socketFolder)
{
}

LocalInstanceChannel::~LocalInstanceChannel()
{
    if (m_listener.valid())
        QFile::remove(socketPath());
}

QString LocalInstanceChannel::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/tessa");
    return QStringLiteral("/tmp/tessa-%1").arg(::getuid());
}

QString LocalInstanceChannel::socketPath() const
{
    return m_folder + kSocket;
}

bool LocalInstanceChannel::folderIsPrivate() const
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_folder);
    // Someone else's folder, or one others may enter, could let them pose as us.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool LocalInstanceChannel::makePrivateFolder() const
{
    ::mkdir(QFile::encodeName(m_folder).constData(), 0700);
    return folderIsPrivate();
}

bool LocalInstanceChannel::claim()
{
    if (!take(m_settingsLock, QDir(m_settingsFolder).filePath(kSettingsLock)))
        return false;
    if (!makePrivateFolder()) {
        qWarning("tessa: %s is not a private folder; a second start cannot hand over to this one",
                 qPrintable(m_folder));
        return true;
    }
    return take(m_socketLock, m_folder + kSocketLock);
}

void LocalInstanceChannel::listen(Handler handler)
{
    if (!m_socketLock || !m_socketLock->isLocked())
        return;
    m_handler = std::move(handler);
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address{};
    if (!addressOf(socketPath(), address)) {
        qWarning("tessa: %s is too long for a socket", path.constData());
        return;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    ::unlink(path.constData()); // left behind by a crashed instance; the lock is ours
    if (!fd.valid() ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), kBacklog) != 0) {
        qWarning("tessa: cannot listen on %s: %s", path.constData(), std::strerror(errno));
        return;
    }
    m_listener = std::move(fd);
    m_notifier.setSocket(m_listener.get());
    m_notifier.setEnabled(true);
    connect(&m_notifier, &QSocketNotifier::activated, this, &LocalInstanceChannel::acceptPending);
}

void LocalInstanceChannel::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            serve(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // Out of descriptors or memory: the peer stays queued and the socket
        // stays; connections are taken again a little later.
        m_notifier.setEnabled(false);
        QTimer::singleShot(kAcceptRetryMs, &m_notifier, [this] { m_notifier.setEnabled(true); });
        return;
    }
}

void LocalInstanceChannel::serve(int fd)
{
    UniqueFd connection(fd);
    if (!peerIsThisUser(fd))
        return;
    // The children are in the order they came; those done wait for deletion.
    QList<InstanceConnection*> open = findChildren<InstanceConnection*>(Qt::FindDirectChildrenOnly);
    open.removeIf([](const InstanceConnection* c) { return c->done(); });
    if (open.size() >= kMaxConnections)
        open.constFirst()->finish();
    new InstanceConnection(
        std::move(connection), kMaxCommand, kConnectionMs,
        [this](const QString& line) { return reply(line); }, this);
}

QByteArray LocalInstanceChannel::reply(const QString& line) const
{
    if (line.startsWith(u'?')) {
        const std::optional<QByteArray> answer =
            m_responder ? m_responder(line.mid(1)) : std::nullopt;
        if (!answer || answer->size() > kMaxAnswer || answer->contains('\n') ||
            answer->contains('\r'))
            return "refused\n";
        return "ok " + *answer + '\n';
    }
    return m_handler && m_handler(line) ? "ok\n" : "refused\n";
}

std::optional<QByteArray> LocalInstanceChannel::exchange(const QString& line, int timeoutMs)
{
    if (!folderIsPrivate())
        return std::nullopt; // whoever listens there is not this user's instance
    sockaddr_un address{};
    if (!addressOf(socketPath(), address))
        return std::nullopt;
    const UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Each step waits at most timeoutMs: connecting to a full queue and
    // writing wait as sending does, reading as receiving does.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (!fd.valid() || ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0 ||
        ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0 ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !InstanceConnection::sendAll(fd.get(), line.toUtf8() + '\n'))
        return std::nullopt;
    QByteArray answer;
    char chunk[4096];
    while (!answer.contains('\n')) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || answer.size() + n > kMaxAnswer + 8)
            return std::nullopt; // ended, timed out, or too long
        answer.append(chunk, n);
    }
    return answer.left(answer.indexOf('\n')).trimmed();
}

bool LocalInstanceChannel::send(const QString& command, int timeoutMs)
{
    return exchange(command, timeoutMs) == QByteArray("ok");
}

std::optional<QByteArray> LocalInstanceChannel::ask(const QString& question, int timeoutMs)
{
    const std::optional<QByteArray> line = exchange(u'?' + question, timeoutMs);
    if (!line || !line->startsWith("ok "))
        return std::nullopt;
    return line->mid(3);
}
