/*
 * Keeps one instance per user. claim makes a private folder and takes a lock file in it. listen,
 * for the lock holder only, opens a local socket beside the lock and answers each same-user
 * client's one-line command with "ok" or "refused". send, used by a later start, connects, writes
 * a line and waits for that reply. When the folder is not private or the lock cannot be created,
 * claim still returns true but no lock is held, so listen does nothing.
 */
#include "platform/LocalInstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSocket = QStringLiteral("/instance.sock");
const QString kLock = QStringLiteral("/instance.lock");

bool peerIsThisUser(qintptr fd)
{
    // SO_PEERCRED gives the uid of the process at the other end of the connection.
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
           cred.uid == ::getuid();
}

} // namespace

LocalInstanceChannel::LocalInstanceChannel(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder)
{
}

LocalInstanceChannel::~LocalInstanceChannel()
{
    if (m_server)
        m_server->close();
}

QString LocalInstanceChannel::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/tessa");
    // For uid 1000 this gives "/tmp/tessa-1000".
    return QStringLiteral("/tmp/tessa-%1").arg(::getuid());
}

bool LocalInstanceChannel::folderIsPrivate() const
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_folder);
    // lstat does not follow a link. Only a missing path is created, with mode 0700; anything else
    // already there is kept and judged below.
    if (::lstat(path.constData(), &st) != 0 && errno == ENOENT)
        ::mkdir(path.constData(), 0700);
    // Someone else's folder, or one others may enter, could let them pose as us.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool LocalInstanceChannel::claim()
{
    if (!folderIsPrivate()) {
        qWarning("Tessa: %s is not a private folder; not checking for another instance",
                 qPrintable(m_folder));
        return true;
    }
    m_lock = std::make_unique<QLockFile>(m_folder + kLock);
    m_lock->setStaleLockTime(0); // only a lock whose process is gone counts as stale
    // tryLock(0) does not wait. LockFailedError means a live process holds the lock; any other
    // error lets this start go on alone.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return false;
        qWarning("Tessa: cannot create %s", qPrintable(m_folder + kLock));
    }
    return true;
}

void LocalInstanceChannel::listen(Handler handler)
{
    if (!m_lock || !m_lock->isLocked())
        return;
    m_handler = std::move(handler);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Removes a socket file left behind so that listen can bind the name again.
    QLocalServer::removeServer(m_folder + kSocket); // left behind by a crashed instance
    if (!m_server->listen(m_folder + kSocket)) {
        qWarning("Tessa: cannot listen on %s", qPrintable(m_folder + kSocket));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &LocalInstanceChannel::onConnection);
}

void LocalInstanceChannel::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Sockets of another uid are dropped unread; the deleteLater connection above frees them
        // once they disconnect.
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->disconnectFromServer();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void LocalInstanceChannel::onReadyRead(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // A partial line waits for more data, but more than 4096 bytes with no line break ends the
        // connection.
        if (socket->bytesAvailable() > 4096) // no command is that long
            socket->disconnectFromServer();
        return;
    }
    const QString command = QString::fromUtf8(socket->readLine()).trimmed();
    // With no handler, every command is refused.
    const bool accepted = m_handler && m_handler(command);
    socket->write(accepted ? "ok\n" : "refused\n");
    socket->flush();
    socket->disconnectFromServer();
}

bool LocalInstanceChannel::send(const QString& command, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_folder + kSocket);
    // Each wait may take the full timeoutMs, so the whole exchange can last longer than timeoutMs.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(command.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    // Any reply other than "ok", including "refused", gives false.
    return socket.readLine().trimmed() == "ok";
}
