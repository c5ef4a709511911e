#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>

namespace PngFile {

// A PNG picture of the program's own (":/tessa/..." or an installed file);
// null when unreadable. Read as PNG only: an image reader left to guess would
// load every image plug-in to ask them first.
inline QImage read(const QString& path)
{
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace PngFile
