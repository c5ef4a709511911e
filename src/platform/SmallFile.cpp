/*
 * Both readers open with O_NONBLOCK so that a FIFO or device under the name cannot hang the open,
 * and both answer nothing on any open or read failure; read() also insists on a regular file and
 * loops, while readProcessFile relies on one read.
 */
#include "platform/SmallFile.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SmallFile {

std::optional<QByteArray> read(int dirFd, const char* path, qsizetype maxBytes,
                               std::uint32_t* owner)
{
    const UniqueFd fd(::openat(dirFd, path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    // The type is checked on the opened descriptor, so the file cannot be swapped between the test
    // and the read.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (owner != nullptr)
        *owner = st.st_uid;
    QByteArray data(maxBytes, Qt::Uninitialized);
    qsizetype used = 0;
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
    // A file longer than maxBytes is cut there without error; a 10-byte file with maxBytes 4096
    // gives 10 bytes.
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
    do {
        n = ::read(fd.get(), data.data(), static_cast<size_t>(maxBytes));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return std::nullopt;
    data.truncate(n);
    return data;
}

} // namespace SmallFile
