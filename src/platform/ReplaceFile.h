#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary file in the same folder, renamed
// over the old one only when every byte is on disk: a kill or a full disk
// leaves the old file or the new one, never a mix.
namespace ReplaceFile {

// Empty on success, else the system's reason.
QString write(const QString& path, const QByteArray& data);

} // namespace ReplaceFile
