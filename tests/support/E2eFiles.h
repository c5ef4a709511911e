#pragma once

#include <QByteArray>
#include <QString>

// File helpers of the end-to-end tests.
namespace E2eFiles {

// Writes the whole file; a failure fails the test.
void write(const QString& path, const QByteArray& data);
// The whole file, or nothing when it cannot be read.
QByteArray read(const QString& path);
// The value of a key in a settings file's text; empty when it is not there.
QByteArray valueIn(const QByteArray& ini, const QByteArray& section, const QByteArray& key);
// The value of a key in a settings file as saved; empty when it is not there.
QByteArray saved(const QString& ini, const QByteArray& section, const QByteArray& key);
// Waits until the file exists and is not empty; false on time-out.
bool waitForContent(const QString& path, int timeoutMs);

} // namespace E2eFiles
