#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessa::sni {

// Finds the program's named icons in the installed hicolor theme, as a panel
// would: in the user's and the system's data folders (XDG_DATA_HOME,
// XDG_DATA_DIRS) and in the share folder beside the program's own. A name is
// looked up once.
class HicolorIcons {
public:
    // The data folders in the order they are searched.
    explicit HicolorIcons(QStringList dataDirs);
    static HicolorIcons fromEnvironment();

    // The "icons" folder that holds the name in its hicolor theme; empty when
    // none does.
    QString locate(const QString& name);

private:
    QStringList m_dataDirs;
    QHash<QString, QString> m_found;
};

} // namespace tessa::sni
