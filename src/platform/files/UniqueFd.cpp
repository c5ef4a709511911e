/*
 * Closes owned descriptors once and writes buffers through to their end.
 */
#include "platform/files/UniqueFd.h"

#include <cerrno>
#include <unistd.h>

UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int UniqueFd::close()
{
    const int fd = m_fd;
    // m_fd is cleared first, so the destructor never closes the same number again, even when this
    // close fails.
    m_fd = -1;
    return fd < 0 ? 0 : ::close(fd);
}

int UniqueFd::writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    // A partial write moves the pointer on; EINTR retries the same piece.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}
