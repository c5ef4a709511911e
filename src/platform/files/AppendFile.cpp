#include "platform/files/AppendFile.h"

#include "platform/files/UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AppendFile::Failure failure(int code, const char* step)
{
    return {code, QString::fromLatin1(step), qt_error_string(code)};
}

// A FIFO, a device or a folder in the file's place (also behind a link).
AppendFile::Failure notRegular()
{
    return {EINVAL, QStringLiteral("open"), QStringLiteral("not a regular file")};
}

} // namespace

namespace AppendFile {

std::optional<Failure> append(const QString& path, const QByteArray& record,
                              const QByteArray& firstLine)
{
    // Without blocking: a FIFO with no reader must not stop the program.
    UniqueFd fd(::open(QFile::encodeName(path).constData(),
                       O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (fd.get() < 0)
        return errno == ENXIO ? notRegular() : failure(errno, "open");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return failure(errno, "open");
    if (!S_ISREG(st.st_mode))
        return notRegular();
    const off_t before = st.st_size;

    int error = UniqueFd::writeAll(
        fd.get(), before == 0 && !firstLine.isEmpty() ? firstLine + record : record);
    const char* step = "write";
    if (error == 0 && ::fdatasync(fd.get()) != 0) {
        error = errno;
        step = "sync";
    }
    if (error != 0) {
        // Cut off whatever part of the record got in, so the file ends with a whole line.
        if (::ftruncate(fd.get(), before) == 0)
            ::fdatasync(fd.get());
        return failure(error, step);
    }
    if (fd.close() != 0)
        return failure(errno, "close");
    return std::nullopt;
}

} // namespace AppendFile
