#pragma once

#include "history/HistorySettings.h"

#include <QFile>
#include <QString>

// The fixture files of the history tests, kept byte for byte under data/.
namespace HistoryFixture {

inline QString path(const char* name)
{
    return QStringLiteral(TESSA_TEST_DATA "/") + QString::fromLatin1(name);
}

inline QByteArray bytes(const char* name)
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixtures' settings: CP932 files, month-end closings, no month in
// progress worth speaking of.
inline HistorySettings settings()
{
    HistorySettings s;
    s.codepage = Codepage("CP932");
    s.mnLogPath = path("MnLog-cp932.ini");
    s.logPath = path("MyLog-broken.log");
    s.recordPath = path("MyLog.csv");
    s.now = DateTime::fromCivil(2000, 2, 15, 12);
    s.current.month = 200002;
    s.current.inProgress = true;
    return s;
}

} // namespace HistoryFixture
