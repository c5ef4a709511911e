/*
 * Maps icon names to the icons folder whose hicolor theme holds a scalable app drawing for them.
 * Folders are searched in order: XDG data home, then the XDG data dirs, then the program's own.
 * Each answer is cached per name, misses included.
 */
#include "platform/sni/HicolorIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessa::sni {

HicolorIcons::HicolorIcons(QStringList iconDirs) : m_iconDirs(std::move(iconDirs)) {}

HicolorIcons HicolorIcons::fromEnvironment()
{
    QStringList dataDirs;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // Unset or empty variables fall back to ~/.local/share and "/usr/local/share:/usr/share".
    dataDirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    const QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    dataDirs << (system.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : system)
                    .split(u':', Qt::SkipEmptyParts);
    QStringList dirs;
    for (const QString& dir : std::as_const(dataDirs))
        dirs << dir + QStringLiteral("/icons");
    // applicationDirPath needs a QCoreApplication, so without one only the XDG folders are
    // searched.
    if (QCoreApplication::instance())
        dirs << programIconDirs(QCoreApplication::applicationDirPath());
    // removeDuplicates keeps the first occurrence, so the search order is preserved.
    dirs.removeDuplicates();
    return HicolorIcons(dirs);
}

QStringList HicolorIcons::programIconDirs(const QString& programDir)
{
    // The build folder (data/CMakeLists.txt), and an installation under a
    // prefix of its own (/opt/tessa/bin, /opt/tessa/share).
    return {QDir::cleanPath(programDir + QStringLiteral("/icons")),
            QDir::cleanPath(programDir + QStringLiteral("/../share/icons"))};
}

QString HicolorIcons::locate(const QString& name)
{
    if (name.isEmpty())
        return {};
    const auto it = m_found.constFind(name);
    if (it != m_found.constEnd())
        return *it;
    QString found;
    for (const QString& icons : std::as_const(m_iconDirs)) {
        // The drawing that serves every size; the pictures of the small sizes
        // come with it.
        if (QFileInfo::exists(icons + QStringLiteral("/hicolor/scalable/apps/") + name +
                              QStringLiteral(".svg"))) {
            found = icons;
            break;
        }
    }
    // A miss is stored as an empty string, so an icon installed later is not seen by this
    // instance.
    m_found.insert(name, found);
    return found;
}

} // namespace tessa::sni
