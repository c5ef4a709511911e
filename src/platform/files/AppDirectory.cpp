/*
 * Chooses the program's data folder from explicit inputs, so tests can pass the environment and
 * home folder directly while locateFromEnvironment reads the real ones; the result is cleaned and
 * given a trailing slash, so callers can append file names to it.
 */
#include "platform/files/AppDirectory.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString withSlash(QString dir)
{
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

bool writable(const QString& dir)
{
    return !dir.isEmpty() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

bool under(const QString& path, QStringView root)
{
    // Checking for '/' after the prefix keeps /usrlocal from counting as lying under /usr.
    return path == root || (path.startsWith(root) && path.at(root.size()) == u'/');
}

} // namespace

namespace AppDirectory {

// The first match wins: for an executable in /usr/bin with TESSA_HOME and XDG_CONFIG_HOME unset
// and a home of /home/u, isInstalled is true and the result is /home/u/.config/tessa/.
QString locate(const QString& executableDir, const QString& tessaHome, const QString& xdgConfigHome,
               const QString& home, bool create)
{
    QString dir;
    if (!tessaHome.isEmpty())
        dir = QDir(tessaHome).absolutePath();
    else if (writable(executableDir) && !isInstalled(executableDir))
        dir = executableDir;
    else if (!xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome))
        dir = xdgConfigHome + QStringLiteral("/tessa");
    else
        dir = home + QStringLiteral("/.config/tessa");
    if (create)
        QDir().mkpath(dir);
    return withSlash(QDir::cleanPath(dir));
}

bool isInstalled(const QString& executableDir)
{
    if (executableDir.isEmpty())
        return false;
    // canonicalFilePath resolves links and is empty when the folder does not exist; the cleaned
    // absolute path is then checked as written.
    QString dir = QFileInfo(executableDir).canonicalFilePath();
    if (dir.isEmpty())
        dir = QDir::cleanPath(QDir(executableDir).absolutePath());
    for (QStringView root : {u"/usr", u"/opt", u"/bin", u"/sbin"}) {
        if (under(dir, root))
            return true;
    }
    // The folder named by TESSA_DOC_FROM_BIN, taken relative to dir, marks the bin folder of an
    // installed tree.
    return QFileInfo(QDir(dir).filePath(QStringLiteral(TESSA_DOC_FROM_BIN))).isDir();
}

QString locateFromEnvironment(const QString& executableDir, bool create)
{
    return locate(executableDir, qEnvironmentVariable("TESSA_HOME"),
                  qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath(), create);
}

} // namespace AppDirectory
