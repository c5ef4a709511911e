/*
 * Reads small files through a single descriptor, and checks the type with fstat on that same
 * descriptor, so the file checked is the file read. read and readProcessFile quietly cut a file at
 * their limit. readWhole refuses a file over its limit and tells a missing file apart from one it
 * could not read.
 */
#include "platform/files/SmallFile.h"

#include "platform/files/UniqueFd.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SmallFile {

std::optional<QByteArray> read(int dirFd, const char* path, qsizetype maxBytes,
                               std::uint32_t* owner)
{
    // With O_NONBLOCK, opening a FIFO returns at once, and the fstat below then refuses it.
    const UniqueFd fd(::openat(dirFd, path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (owner != nullptr)
        *owner = st.st_uid;
    QByteArray data(maxBytes, Qt::Uninitialized);
    qsizetype used = 0;
    // Reads until end of file or maxBytes; a longer file comes back cut to maxBytes.
    while (used < maxBytes) {
        const ssize_t n =
            ::read(fd.get(), data.data() + used, static_cast<size_t>(maxBytes - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        used += n;
    }
    data.truncate(used);
    return data;
}

std::optional<QByteArray> readProcessFile(int dirFd, const char* path, qsizetype maxBytes)
{
    const UniqueFd fd(::openat(dirFd, path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    QByteArray data(maxBytes, Qt::Uninitialized);
    ssize_t n = -1;
    // A single read fills at most maxBytes; anything beyond that is never read.
    do {
        n = ::read(fd.get(), data.data(), static_cast<size_t>(maxBytes));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return std::nullopt;
    data.truncate(n);
    return data;
}

Content readWhole(const QString& path, qsizetype maxBytes)
{
    Content c;
    const UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // Only ENOENT counts as missing; any other failure, such as EACCES, becomes a refusal with
        // the system's text.
        c.missing = errno == ENOENT;
        if (!c.missing)
            c.refusal = qt_error_string(errno);
        return c;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        c.refusal = qt_error_string(errno);
        return c;
    }
    if (S_ISDIR(st.st_mode)) {
        c.refusal = qt_error_string(EISDIR);
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.refusal = QStringLiteral("not a regular file");
        return c;
    }
    // Clears the data and returns a copy of c with the refusal set.
    const auto tooLarge = [&c, maxBytes] {
        c.data.clear();
        c.refusal = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return c;
    };
    if (st.st_size > maxBytes)
        return tooLarge();
    // One byte more than allowed, to see a file that grew since fstat.
    c.data.resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == c.data.size()) {
            if (used > maxBytes)
                return tooLarge();
            // The buffer doubles plus 4096 but never grows past maxBytes + 1: with maxBytes 1000
            // and a file that reported size 0, it grows from 1 to 1001, and a 1001st byte makes
            // used exceed maxBytes, so the file is refused.
            c.data.resize(std::min<qsizetype>(used * 2 + 4096, maxBytes + 1));
        }
        const ssize_t n =
            ::read(fd.get(), c.data.data() + used, static_cast<size_t>(c.data.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            c.data.clear();
            c.refusal = qt_error_string(errno);
            return c;
        }
        if (n == 0)
            break;
        used += n;
    }
    c.data.truncate(used);
    return c;
}

} // namespace SmallFile
