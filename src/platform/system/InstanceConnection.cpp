#include "platform/system/InstanceConnection.h"

#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

InstanceConnection::InstanceConnection(UniqueFd fd, qsizetype maxLine, int idleMs, Reply reply,
                                       QObject* parent)
    : QObject(parent), m_fd(std::move(fd)), m_notifier(m_fd.get(), QSocketNotifier::Read),
      m_maxLine(maxLine), m_reply(std::move(reply))
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &InstanceConnection::readable);
    QTimer::singleShot(idleMs, this, &InstanceConnection::expire);
    readable();
}

void InstanceConnection::expire()
{
    // After a hold of the main thread the deadline may come before the
    // notice of a line that arrived in time: what is there is read first.
    if (!done())
        readable();
    finish();
}

void InstanceConnection::readable()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest of the line is still on its way
        if (n <= 0) {
            finish(); // ended, or failed, before its line was whole
            return;
        }
        m_buffer.append(chunk, n);
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0 && end < m_maxLine) {
            const QString line = QString::fromUtf8(m_buffer.left(end)).trimmed();
            // The answer is far smaller than the socket's buffer, which is
            // empty now: it goes in one write.
            sendAll(m_fd.get(), m_reply(line));
            finish();
            return;
        }
        if (m_buffer.size() > m_maxLine) {
            finish();
            return;
        }
    }
}

bool InstanceConnection::sendAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::send(fd, p, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

void InstanceConnection::finish()
{
    if (!m_fd.valid())
        return;
    m_notifier.setEnabled(false);
    m_fd.close();
    deleteLater();
}
