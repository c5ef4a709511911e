/*
 * Replaces whole files through a locked temporary and a rename, and also checks beforehand whether
 * a replace can work. replace writes and syncs the temporary, renames it over the target and then
 * syncs the folder. removeStaleTemporaries deletes temporaries whose lock nobody holds. The two
 * meet through flock and the link count: a cleaner that deletes a temporary before its writer has
 * locked it only makes the writer try again. Stamps record device, inode, size and modification
 * time, so a caller can compare a later stampOf with the stamp that replace returned.
 */
#include "platform/files/FileReplace.h"

#include "platform/files/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplace {

namespace {

Stamp stampFrom(const struct stat& st)
{
    // Nanoseconds since the epoch as one number: 12 s and 345 ns give 12000000345, so two writes
    // within the same second still differ.
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// What a writer gets with mkostemp: the name, a dot and six letters or digits.
bool isTemporaryOf(const QString& name, const QString& file)
{
    // The suffix must be a dot and exactly six characters: for tsDef.ini, tsDef.ini.a1B2c3
    // matches, while tsDef.ini.bak and tsDef.ini.a1B2c3.old do not.
    if (name.size() != file.size() + 7 || !name.startsWith(file + u'.'))
        return false;
    for (qsizetype i = file.size() + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Only ASCII letters and digits count, since isLetterOrNumber alone accepts any Unicode
        // letter.
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

Stamp stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampFrom(st);
}

QString targetOf(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isSymLink() ? fi.symLinkTarget() : path;
}

std::optional<QString> replaceProblem(const QString& path)
{
    const QString target = targetOf(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    // When the target cannot be stat'ed, only the folder is checked.
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return qt_error_string(EISDIR);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("not a regular file");
        if (::access(name.constData(), W_OK) != 0)
            return qt_error_string(errno);
    }
    const QString folder = folderOf(target);
    // The folder needs write and search permission because the temporary is created in it and
    // renamed inside it.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return folder + QStringLiteral(": ") + qt_error_string(errno);
    return std::nullopt;
}

std::optional<QString> replace(const QString& path, const QByteArray& data, Stamp* stamp)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    mode_t mode = 0;
    if (::stat(target.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("not a regular file");
        if (::access(target.constData(), W_OK) != 0)
            return qt_error_string(errno);
        // An existing file's permission bits, including setuid and sticky, carry over to the
        // replacement.
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        // umask can only be read by setting it, so it is set to 0 and put straight back; with a
        // umask of 022 a new file gets 0644, as an ordinary create would.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else {
        return qt_error_string(errno);
    }
    // Each retry takes a fresh temporary after a cleaner removed the last one before it was
    // locked; after three such losses the error below is returned.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray temp = target + ".XXXXXX";
        UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (fd.get() < 0)
            return qt_error_string(errno);
        // Locked before anything is written. A start that found it unlocked in
        // the moment before may have removed it: then take another.
        struct stat own {};
        // flock also succeeds on a file that a cleaner has already unlinked, so only the zero link
        // count seen by fstat shows the loss.
        int error = ::flock(fd.get(), LOCK_EX) == 0 && ::fstat(fd.get(), &own) == 0 ? 0 : errno;
        if (error == 0 && own.st_nlink == 0)
            continue;
        // mkostemp creates the file as 0600; fchmod gives it the target's mode before any data
        // arrives.
        if (error == 0 && ::fchmod(fd.get(), mode) != 0)
            error = errno;
        if (error == 0)
            error = UniqueFd::writeAll(fd.get(), data);
        // The fstat after fsync takes the stamp of the finished data; rename keeps the inode and
        // mtime, so the stamp equals what stampOf on the path then returns.
        if (error == 0 && (::fsync(fd.get()) != 0 || ::fstat(fd.get(), &own) != 0))
            error = errno;
        if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
            error = errno;
        // The rename is the only step that touches the target, so any failure before it removes
        // the temporary and leaves the target as it was.
        if (error != 0) {
            ::unlink(temp.constData());
            return qt_error_string(error);
        }
        // The rename itself is durable once the folder is synced.
        const UniqueFd folder(::open(QFile::encodeName(folderOf(path)).constData(),
                                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A folder that cannot be opened only loses that durability; the replace still counts as
        // done.
        if (folder.valid())
            ::fsync(folder.get());
        if (stamp)
            *stamp = stampFrom(own);
        return std::nullopt;
    }
    return QStringLiteral("the temporary file was removed while it was written");
}

void removeStaleTemporaries(const QString& path)
{
    const QFileInfo target(targetOf(path));
    const QDir folder(target.absolutePath());
    const QString file = target.fileName();
    // The glob narrows the listing and isTemporaryOf then keeps only the exact pattern; Hidden is
    // needed when the file name starts with a dot.
    const QStringList names =
        folder.entryList({file + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isTemporaryOf(name, file))
            continue;
        const QByteArray full = QFile::encodeName(folder.filePath(name));
        // O_NOFOLLOW skips a link placed under a temporary's name and O_NONBLOCK keeps a FIFO from
        // stalling the open; the owner test leaves other users' files alone.
        const UniqueFd fd(
            ::open(full.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // Held: a writer is at work. Unlinked while we hold the lock, so the
        // writer that takes it next sees its file gone.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(full.constData());
    }
}

} // namespace FileReplace
