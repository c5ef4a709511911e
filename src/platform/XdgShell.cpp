/*
 * Answers ShellService from an XdgEnvironment captured at construction: PATH, the XDG home
 * folders, the executable and the settings home come from it, and file questions go to QFileInfo
 * and QProcess.
 */
#include "platform/XdgShell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

XdgShell::XdgShell(XdgEnvironment environment) : m_env(std::move(environment)) {}

ShellService::Association XdgShell::defaultApplication(const QString&)
{
    return {};
}

QString XdgShell::mimeTypeForExtension(const QString&)
{
    return {};
}

// Example: "ls" with PATH folders /usr/local/bin then /usr/bin answers the first folder holding an
// executable file named ls; a name with a slash is made absolute against the current folder
// without checking that it exists.
QString XdgShell::findProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (program.contains(u'/'))
        return QFileInfo(program).absoluteFilePath();
    for (const QString& dir : m_env.path) {
        const QFileInfo candidate(QDir(dir).filePath(program));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString XdgShell::canonicalPath(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool XdgShell::isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool XdgShell::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString XdgShell::applicationsFolder()
{
    return m_env.dataHome + QStringLiteral("/applications");
}

QString XdgShell::autostartFolder()
{
    return m_env.configHome + QStringLiteral("/autostart");
}

QString XdgShell::runningExecutable()
{
    return m_env.executable;
}

QString XdgShell::settingsHome()
{
    return m_env.tessaHome;
}
