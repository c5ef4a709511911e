/*
 * Reads and writes single INI values in files held in the profile's codepage. A write reads the
 * whole file and changes one value through IniDocument. It then swaps in a new file written to a
 * temporary beside it and remembers the path. flush fsyncs each remembered file and each of their
 * folders once, then forgets them.
 */
#include "platform/IniProfile.h"

#include "platform/IniDocument.h"
#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the path only to fsync it; false when it cannot be opened or synced.
bool syncPath(const QString& path, int flags)
{
    UniqueFd fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

// Follows a link, so that the file it names is replaced rather than the link.
QString targetOf(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isSymLink() ? fi.symLinkTarget() : path;
}

// Replaces path by data through a temporary file beside it.
bool replaceFile(const QString& path, const QByteArray& data)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray tmpl = target + ".XXXXXX";
    // mkostemp fills the six X's with a unique suffix, so the temporary sits in the target's
    // folder and the rename stays on one file system.
    UniqueFd fd(::mkostemp(tmpl.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat st {};
    mode_t mode = 0;
    // The new file keeps the old file's permission bits. A new file gets what plain creation would
    // give; umask is read by setting and restoring it, e.g. mask 022 gives 0644.
    if (::stat(target.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // Each step runs only after the one before it succeeds, and the rename comes last, so the
    // target holds either the old or the whole new content.
    const bool ok = ::fchmod(fd.get(), mode) == 0 && UniqueFd::writeAll(fd.get(), data) == 0 &&
                    fd.close() == 0 && ::rename(tmpl.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(tmpl.constData());
    return ok;
}

} // namespace

IniProfile::IniProfile(Codepage codepage) : m_codepage(std::move(codepage)) {}

QString IniProfile::valueFrom(const QByteArray& content, const Codepage& cp, const QString& section,
                              const QString& key, const QString& def)
{
    const auto raw = IniDocument(content, cp).value(section, key);
    if (!raw)
        return def;
    QString v = cp.decode(*raw);
    // A stored value longer than kMaxValueBytes is cut by re-encoding it to at most that many
    // bytes.
    if (raw->size() > kMaxValueBytes)
        v = cp.decode(cp.encodeLimited(v, kMaxValueBytes));
    return v;
}

QString IniProfile::read(const QString& path, const QString& section, const QString& key,
                         const QString& def)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    return valueFrom(f.readAll(), m_codepage, section, key, def);
}

bool IniProfile::write(const QString& path, const QString& section, const QString& key,
                       const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    const QString target = targetOf(path);
    QByteArray before;
    QFile f(target);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return false; // never replace a file we cannot read
        before = f.readAll();
        f.close();
    }
    IniDocument doc(before, m_codepage);
    doc.setValue(section, key, m_codepage.encode(value));
    const QByteArray after = doc.content();
    // Unchanged content of an existing file skips the replace and is not queued for flush; a
    // missing file is still written, even when empty.
    if (after == before && f.exists())
        return true;
    if (!replaceFile(target, after))
        return false;
    m_unsynced.insert(target);
    return true;
}

bool IniProfile::flush()
{
    bool ok = true;
    QSet<QString> dirs;
    for (const QString& p : std::as_const(m_unsynced)) {
        // The sync runs before ok is checked, so one failure does not keep later paths from being
        // synced.
        ok = syncPath(p, O_RDONLY) && ok;
        dirs.insert(QFileInfo(p).absolutePath());
    }
    for (const QString& d : std::as_const(dirs))
        ok = syncPath(d, O_RDONLY | O_DIRECTORY) && ok;
    m_unsynced.clear();
    return ok;
}
