#include "migrate/TessaLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// The lock of the settings folder, and the older one beside the instance socket.
const QString kSettingsLock = QStringLiteral(".tessa.lock");
const QString kRuntimeLock = QStringLiteral("instance.lock");

} // namespace

namespace TessaLock {

QStringList candidates(const QString& appDir)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir(runtime).exists()
                               ? runtime + QStringLiteral("/tessa")
                               : QStringLiteral("/tmp/tessa-%1").arg(::getuid());
    return {QDir(appDir).filePath(kSettingsLock), folder + u'/' + kRuntimeLock};
}

bool isHeld(const QString& lockFile)
{
    if (!QFileInfo(lockFile).isFile())
        return false;
    qint64 pid = 0;
    QString host;
    QString app;
    // Reads the owner from the file; unlike tryLock(), removes nothing.
    if (!QLockFile(lockFile).getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool anyHeld(const QStringList& lockFiles)
{
    for (const QString& f : lockFiles) {
        if (isHeld(f))
            return true;
    }
    return false;
}

} // namespace TessaLock
