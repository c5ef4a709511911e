/*
 * Reads, writes and inspects files for the end-to-end tests: write and read cover whole files,
 * valueIn picks one key's value out of settings-file text by section, saved applies valueIn to a
 * file on disk, and waitForContent polls until a file holds at least one byte.
 */
#include "support/E2eFiles.h"

#include "support/WaitUntil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace E2eFiles {

void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size()) << path.toStdString();
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray valueIn(const QByteArray& ini, const QByteArray& section, const QByteArray& key)
{
    QByteArray current;
    for (QByteArray line : ini.split('\n')) {
        line = line.trimmed();
        // The section name is the line minus its first and last character; a key matches only when
        // written as "key=" with no space before the equals sign.
        if (line.startsWith('['))
            current = line.mid(1, line.size() - 2);
        else if (current == section && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

QByteArray saved(const QString& ini, const QByteArray& section, const QByteArray& key)
{
    return valueIn(read(ini), section, key);
}

bool waitForContent(const QString& path, int timeoutMs)
{
    return waitUntil([&] { return QFile(path).size() > 0; }, timeoutMs);
}

} // namespace E2eFiles
