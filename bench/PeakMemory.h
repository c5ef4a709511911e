#pragma once

#include <QByteArray>
#include <QFile>

// What the memory benchmarks measure and how they tell it.
namespace PeakMemory {

// The peak resident size of this process so far (VmHWM), in bytes; -1 when
// it cannot be read.
inline qint64 resident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

inline double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// The most a run may take for a file of the size: three times it plus 50 MB.
inline qint64 limitFor(qint64 fileBytes)
{
    return 3 * fileBytes + 50 * 1024 * 1024;
}

} // namespace PeakMemory
