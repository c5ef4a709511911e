#pragma once

#include <QString>
#include <QStringList>

// The folders and settings of the freedesktop.org desktop that the shell layer
// reads, each with its default already applied: a test builds one of its own.
struct XdgEnvironment {
    QString configHome;     // $XDG_CONFIG_HOME, default ~/.config
    QStringList configDirs; // $XDG_CONFIG_DIRS, default /etc/xdg
    QString dataHome;       // $XDG_DATA_HOME, default ~/.local/share
    QStringList dataDirs;   // $XDG_DATA_DIRS, default /usr/local/share, /usr/share
    QStringList desktops;   // $XDG_CURRENT_DESKTOP, split at ':', lower case
    QStringList path;       // $PATH
    QString executable;     // this program's executable, absolute
    QString tessaHome;      // $TESSA_HOME, empty when unset

    static XdgEnvironment fromProcess();
    // Builds one from the variables' values; home is $HOME.
    static XdgEnvironment fromValues(const QString& home, const QString& configHome,
                                     const QString& configDirs, const QString& dataHome,
                                     const QString& dataDirs, const QString& currentDesktop,
                                     const QString& path);
};
