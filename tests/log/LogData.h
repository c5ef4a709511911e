#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Files of tests/log/data, byte for byte: the line of a connection from
// 21:15:03 to 22:01:45 on 2000/03/01 that brings the total to 12:34:56, in
// UTF-8 and in CP932.
namespace LogData {

inline QByteArray file(const QString& name)
{
    QFile f(QStringLiteral(TESSA_TEST_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace LogData
