#pragma once

#include "platform/ShellService.h"
#include "platform/xdg/XdgEnvironment.h"

#include <QList>

class DesktopEntryFile;

// The shell layer on a freedesktop.org desktop: default applications from the
// mimeapps.list files and the desktop entries, extensions from the shared MIME
// database, programs started with QProcess.
class XdgShell final : public ShellService {
public:
    explicit XdgShell(XdgEnvironment environment);

    Association defaultApplication(const QString& mimeType) override;
    QString mimeTypeForExtension(const QString& extension) override;
    QString findProgram(const QString& program) override;
    QString canonicalPath(const QString& path) override;
    bool isFile(const QString& path) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    QString applicationsFolder() override;
    QString autostartFolder() override;
    QString runningExecutable() override;
    QString settingsHome() override;

private:
    struct Installed {
        QString id;
        QString path;
    };
    QStringList applicationDirs() const;
    QList<Installed> installedEntries() const;
    QString usableExec(const DesktopEntryFile& entry);

    XdgEnvironment m_env;
};
