#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// Reads small system files (/proc entries, pid files) whose contents are not
// trusted: regular files only (a FIFO planted under the name cannot block the
// program), at most maxBytes bytes.
namespace SmallFile {

// dirFd: a directory descriptor the path is relative to, or AT_FDCWD. owner,
// when given, receives the user id that owns the file.
std::optional<QByteArray> read(int dirFd, const char* path, qsizetype maxBytes,
                               std::uint32_t* owner = nullptr);

// One read of a process file (such as /proc/PID/comm) whose whole text comes in
// one piece: the cheap form for the one file read of every process on each look.
std::optional<QByteArray> readProcessFile(int dirFd, const char* path, qsizetype maxBytes);

} // namespace SmallFile
