/*
 * Builds an XdgEnvironment from the XDG base-directory variables, replacing unset or relative
 * values with the standard defaults and cleaning each path. fromValues does the work on strings it
 * is given, so tests can supply their own. fromProcess feeds it the process environment and home
 * folder, then adds the running executable's path and TESSA_HOME.
 */
#include "platform/xdg/XdgEnvironment.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A relative value is invalid for these variables and counts as unset.
QString absoluteOr(const QString& value, const QString& fallback)
{
    // An empty value is not absolute, so an unset variable takes the fallback too.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

QStringList absoluteList(const QString& value, const QStringList& fallback)
{
    QStringList out;
    // Relative items are dropped one by one, and the fallback applies only when none remain.
    // Example: "rel:/opt/share//" gives just /opt/share.
    for (const QString& item : value.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(item))
            out.append(QDir::cleanPath(item));
    return out.isEmpty() ? fallback : out;
}

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

XdgEnvironment XdgEnvironment::fromValues(const QString& home, const QString& configHome,
                                          const QString& configDirs, const QString& dataHome,
                                          const QString& dataDirs, const QString& currentDesktop,
                                          const QString& path)
{
    XdgEnvironment e;
    // Example: home /home/u with XDG_CONFIG_HOME unset gives /home/u/.config.
    e.configHome = absoluteOr(configHome, home + QStringLiteral("/.config"));
    e.configDirs = absoluteList(configDirs, {QStringLiteral("/etc/xdg")});
    e.dataHome = absoluteOr(dataHome, home + QStringLiteral("/.local/share"));
    e.dataDirs =
        absoluteList(dataDirs, {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    // Lower-cased so that each name can be used in the "<desktop>-mimeapps.list" file names.
    for (const QString& d : currentDesktop.split(u':', Qt::SkipEmptyParts))
        e.desktops.append(d.toLower());
    // PATH entries are kept as written, relative ones included.
    e.path = path.split(u':', Qt::SkipEmptyParts);
    return e;
}

XdgEnvironment XdgEnvironment::fromProcess()
{
    XdgEnvironment e = fromValues(QDir::homePath(), env("XDG_CONFIG_HOME"), env("XDG_CONFIG_DIRS"),
                                  env("XDG_DATA_HOME"), env("XDG_DATA_DIRS"),
                                  env("XDG_CURRENT_DESKTOP"), env("PATH"));
    e.executable = QCoreApplication::applicationFilePath();
    e.tessaHome = env("TESSA_HOME");
    return e;
}
