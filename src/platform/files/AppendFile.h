#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Appends records to text files in one piece: either the whole record reaches
// the file, or the file keeps the length it had, so a full disk or a crash
// never leaves half a record behind or damages the records already there.
namespace AppendFile {

struct Failure {
    int code;            // the system's error number
    QString step;        // "open", "write", "sync" or "close"
    QString description; // the system's text for the error
};

// Creates the file when missing; the record is on the disk when this returns
// without a failure. Anything but a regular file is refused (EINVAL, "not a
// regular file") without waiting for a reader or a device.
// firstLine: written before the record, in the same write, when the file is
// empty (a header line).
std::optional<Failure> append(const QString& path, const QByteArray& record,
                              const QByteArray& firstLine = {});

} // namespace AppendFile
