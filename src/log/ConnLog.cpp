/*
 * Settles where the connection log is written, and builds one log line and its encoded record.
 */
#include "log/ConnLog.h"

#include "platform/ini/Codepage.h"

#include <QDir>
#include <QFileInfo>

namespace ConnLog {

namespace {

bool folderExists(const QString& path)
{
    // A relative path counts as having no folder. The folder is the text before the last slash, or
    // the root for "/name".
    if (!QDir::isAbsolutePath(path))
        return false;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    return QFileInfo(folder).isDir();
}

} // namespace

QString checkedPath(const QString& logFN, const QString& defaultPath)
{
    QString path = folderExists(logFN) ? logFN : defaultPath;
    const QString ending = path.right(4);
    // The check ignores case, so "a.LOG" is kept and "a.csv" becomes "a.csv.log".
    if (ending.compare(QLatin1String(".log"), Qt::CaseInsensitive) != 0 &&
        ending.compare(QLatin1String(".txt"), Qt::CaseInsensitive) != 0)
        path += QLatin1String(".log");
    return path;
}

QString lineText(const QString& start, const QString& end, const QString& duration,
                 const QString& total)
{
    return QStringLiteral("開始[ ") + start + QStringLiteral(" ]-終了[ ") + end +
           QStringLiteral(" ] : 今回時間\u3000") + duration + QStringLiteral(" // 累計 : ") + total;
}

QByteArray record(const QString& text, const Codepage& codepage)
{
    // The line is wrapped in quotes and ended by CR LF, then encoded in the log's character set.
    return codepage.encode(u'"' + text + QStringLiteral("\"\r\n"));
}

} // namespace ConnLog
