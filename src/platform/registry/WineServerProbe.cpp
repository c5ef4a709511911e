/*
 * Derives a wineserver's folder from the prefix folder's device and inode numbers and the user id.
 * It then asks, without taking a lock, whether any process holds a lock on that folder's lock file
 * that would conflict with a write lock.
 */
#include "platform/registry/WineServerProbe.h"

#include "platform/files/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WineServerProbe {

QString serverFolder(const QString& prefix, const QString& tmp)
{
    struct stat st {};
    if (::stat(QFile::encodeName(prefix).constData(), &st) != 0)
        return {};
    // The uid is written in decimal, and the device and inode in lowercase hex. For example, uid
    // 1000, device 0x803 and inode 0x1a2b give /tmp/.wine-1000/server-803-1a2b.
    return QStringLiteral("%1/.wine-%2/server-%3-%4")
        .arg(tmp)
        .arg(::getuid())
        .arg(qulonglong(st.st_dev), 0, 16)
        .arg(qulonglong(st.st_ino), 0, 16);
}

bool serves(const QString& prefix, const QString& tmp)
{
    const QString folder = serverFolder(prefix, tmp);
    if (folder.isEmpty())
        return false;
    const UniqueFd fd(::open(QFile::encodeName(folder + QStringLiteral("/lock")).constData(),
                             O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // A missing folder or lock file means no server.
    if (!fd.valid())
        return false;
    struct flock query {};
    // l_start and l_len stay zero, so the query covers the whole file. F_GETLK sets l_type to
    // F_UNLCK only when nothing would conflict.
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    // F_GETLK only asks who holds a lock; it takes none.
    return ::fcntl(fd.get(), F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
}

} // namespace WineServerProbe
