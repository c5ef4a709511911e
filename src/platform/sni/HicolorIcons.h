#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessa::sni {

// Finds the program's named icons in a hicolor theme a panel can draw them
// from: the installed one in the user's and the system's data folders
// (XDG_DATA_HOME, XDG_DATA_DIRS), or the program's own, beside it in its
// build folder or in the share folder of its prefix. A panel searches the
// latter only when the item names the folder. A name is looked up once.
class HicolorIcons {
public:
    // The "icons" folders (each holding themes) in the order they are searched.
    explicit HicolorIcons(QStringList iconDirs);
    static HicolorIcons fromEnvironment();
    // The folders a program in programDir brings its icons in.
    static QStringList programIconDirs(const QString& programDir);

    // The "icons" folder that holds the name in its hicolor theme; empty when
    // none does.
    QString locate(const QString& name);

private:
    QStringList m_iconDirs;
    QHash<QString, QString> m_found;
};

} // namespace tessa::sni
