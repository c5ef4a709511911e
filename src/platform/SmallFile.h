#pragma once

#include <QByteArray>
#include <optional>

// Reads small system files (/proc entries, pid files) whose contents are not
// trusted: regular files only (a FIFO planted under the name cannot block the
// program), at most maxBytes bytes.
namespace SmallFile {

// dirFd: a directory descriptor the path is relative to, or AT_FDCWD.
std::optional<QByteArray> read(int dirFd, const char* path, qsizetype maxBytes);

} // namespace SmallFile
