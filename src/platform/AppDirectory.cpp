/*
 * Picks the folder for the program's files from the first that applies: an explicit TESSA_HOME,
 * the executable's folder, XDG_CONFIG_HOME or the home config folder. It then creates that folder
 * and returns it cleaned with one trailing slash; locateFromEnvironment feeds locate from the
 * process environment.
 */
#include "platform/AppDirectory.h"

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
    // Needs both write and search permission, since files are made inside the folder; an empty
    // path never counts.
    return !dir.isEmpty() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

} // namespace

namespace AppDirectory {

QString locate(const QString& executableDir, const QString& tessaHome, const QString& xdgConfigHome,
               const QString& home)
{
    QString dir;
    if (!tessaHome.isEmpty())
        dir = QDir(tessaHome).absolutePath();
    else if (writable(executableDir))
        dir = executableDir;
    else if (!xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome))
        dir = xdgConfigHome + QStringLiteral("/tessa");
    else
        dir = home + QStringLiteral("/.config/tessa");
    QDir().mkpath(dir);
    // cleanPath drops any trailing slash and withSlash adds one back, e.g. "/data/t/" becomes
    // "/data/t/" again and a home of "/home/u" alone gives "/home/u/.config/tessa/".
    return withSlash(QDir::cleanPath(dir));
}

QString locateFromEnvironment(const QString& executableDir)
{
    return locate(executableDir, qEnvironmentVariable("TESSA_HOME"),
                  qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

} // namespace AppDirectory
