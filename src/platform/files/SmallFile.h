#pragma once

#include <QByteArray>
#include <QString>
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

// What a read of a file the program keeps (settings, history) found.
struct Content {
    QByteArray data;      // the whole file, when it could be read
    bool missing = false; // there is no file of that name (an empty data)
    QString refusal;      // why the file was not read; empty when it was
};

// Reads a whole file without blocking: anything but a regular file (a FIFO,
// a device, a folder, also behind a link) is refused, and so is a file of more
// than maxBytes bytes.
Content readWhole(const QString& path, qsizetype maxBytes);

} // namespace SmallFile
