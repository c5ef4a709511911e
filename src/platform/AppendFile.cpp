#include "platform/AppendFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope unless it was closed already.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

private:
    int m_fd;
};

AppendFile::Failure failure(int code, const char* step)
{
    return {code, QString::fromLatin1(step), qt_error_string(code)};
}

// Writes everything or reports the error; a short write with no error (no room
// left) counts as a full disk.
int writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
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

} // namespace

namespace AppendFile {

std::optional<Failure> append(const QString& path, const QByteArray& record)
{
    Fd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                 0666));
    if (fd.get() < 0)
        return failure(errno, "open");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failure(errno, "open");
    const off_t before = st.st_size;

    int error = writeAll(fd.get(), record);
    const char* step = "write";
    if (error == 0 && ::fdatasync(fd.get()) != 0 && errno != EINVAL) {
        error = errno; // EINVAL: a device that cannot sync, such as a pipe
        step = "sync";
    }
    if (error != 0) {
        // Cut off whatever part of the record got in, so the file ends with a whole line.
        if (S_ISREG(st.st_mode) && ::ftruncate(fd.get(), before) == 0)
            ::fdatasync(fd.get());
        return failure(error, step);
    }
    if (fd.close() != 0)
        return failure(errno, "close");
    return std::nullopt;
}

} // namespace AppendFile
