#include "platform/sni/HicolorIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessa::sni {

HicolorIcons::HicolorIcons(QStringList dataDirs) : m_dataDirs(std::move(dataDirs)) {}

HicolorIcons HicolorIcons::fromEnvironment()
{
    QStringList dirs;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    dirs << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    const QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    dirs << (system.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : system)
                .split(u':', Qt::SkipEmptyParts);
    // An installation under another prefix (/opt/tessa/bin, /opt/tessa/share).
    if (QCoreApplication::instance())
        dirs << QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                QStringLiteral("/../share"));
    dirs.removeDuplicates();
    return HicolorIcons(dirs);
}

QString HicolorIcons::locate(const QString& name)
{
    if (name.isEmpty())
        return {};
    const auto it = m_found.constFind(name);
    if (it != m_found.constEnd())
        return *it;
    QString found;
    for (const QString& dir : std::as_const(m_dataDirs)) {
        // The drawing that serves every size; the installed pictures of the
        // small sizes come with it.
        const QString icons = dir + QStringLiteral("/icons");
        if (QFileInfo::exists(icons + QStringLiteral("/hicolor/scalable/apps/") + name +
                              QStringLiteral(".svg"))) {
            found = icons;
            break;
        }
    }
    m_found.insert(name, found);
    return found;
}

} // namespace tessa::sni
