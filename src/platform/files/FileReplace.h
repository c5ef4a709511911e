#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

// Replacing a whole file in one step. The new content goes to a temporary file
// beside it ("NAME.XXXXXX"), is synced and renamed over the old one, so a
// crash, a kill or a full disk leaves either the old file or the new one.
// A writer holds an exclusive flock(2) on its temporary until the rename, so a
// temporary nobody holds was left by a writer that died.
namespace FileReplace {

// Who a file is and what it looked like: a change by another program shows.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};
// The file a path names, links followed.
Stamp stampOf(const QString& path);

// The file a path names with a link followed, so that the file is replaced
// rather than the link.
QString targetOf(const QString& path);

// Replaces path by data and makes it durable; the reason when it failed, the
// old file then left as it was. A file the user may not write is not replaced.
// stamp receives the new file's stamp.
std::optional<QString> replace(const QString& path, const QByteArray& data, Stamp* stamp);

// Why path could not be replaced (the folder cannot be written, the file is
// write-protected), or nothing.
std::optional<QString> replaceProblem(const QString& path);

// Removes the temporaries of path left by writers that died: those nobody
// holds locked. Only regular files of this user are touched.
void removeStaleTemporaries(const QString& path);

} // namespace FileReplace
