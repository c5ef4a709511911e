/*
 * Implements the ShellService on a freedesktop.org desktop from a fixed XdgEnvironment.
 * defaultApplication reads the mimeapps.list files of the config and applications folders,
 * collects defaults, added and removed associations, then tries them against the installed desktop
 * entries. If none of those can be started, it falls back to any entry that declares the type
 * itself. A list or chosen entry that is present but cannot be read is reported as Error.
 * mimeTypeForExtension scans the shared MIME globs2 files, and findProgram searches PATH. The
 * remaining methods return environment values or wrap QFileInfo and QProcess.
 */
#include "platform/xdg/XdgShell.h"

#include "platform/files/SmallFile.h"
#include "platform/xdg/DesktopEntryFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <optional>

namespace {

const QString kEntryGroup = QStringLiteral("Desktop Entry");
const QString kDefaults = QStringLiteral("Default Applications");
const QString kAdded = QStringLiteral("Added Associations");
const QString kRemoved = QStringLiteral("Removed Associations");
// Size caps handed to SmallFile::read: 1 MiB for lists and desktop entries, 8 MiB for globs2.
constexpr qsizetype kMaxListBytes = 1 << 20;
constexpr qsizetype kMaxGlobBytes = 8 << 20;

// Missing: nullopt with missing set; present but unreadable (or not a regular
// file): nullopt with missing clear.
std::optional<QByteArray> readFile(const QString& path, qsizetype maxBytes, bool& missing)
{
    // The existence test separates a missing file, which callers skip, from one that is there but
    // cannot be read.
    missing = !QFileInfo::exists(path);
    if (missing)
        return std::nullopt;
    return SmallFile::read(AT_FDCWD, QFile::encodeName(path).constData(), maxBytes);
}

struct ListFile {
    QString path;
    bool desktopSpecific;
};

} // namespace

XdgShell::XdgShell(XdgEnvironment environment) : m_env(std::move(environment)) {}

QStringList XdgShell::applicationDirs() const
{
    // The user's data folder comes first, so its entries win over the system ones.
    QStringList dirs{m_env.dataHome + QStringLiteral("/applications")};
    for (const QString& d : m_env.dataDirs)
        dirs.append(d + QStringLiteral("/applications"));
    return dirs;
}

// Every installed desktop entry by its desktop file ID (the path below an
// applications folder with '/' turned into '-'); the first folder wins.
QList<XdgShell::Installed> XdgShell::installedEntries() const
{
    QList<Installed> out;
    QSet<QString> seen;
    for (const QString& dir : applicationDirs()) {
        QStringList found;
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        // Sorting fixes the output order and, when two paths map to one ID, which path wins.
        found.sort();
        for (const QString& path : found) {
            // Example: folder /usr/share/applications and file
            // /usr/share/applications/kde/app.desktop give the ID kde-app.desktop.
            QString id = path.mid(dir.size() + 1);
            id.replace(u'/', u'-');
            if (!seen.contains(id)) {
                seen.insert(id);
                out.append({id, path});
            }
        }
    }
    return out;
}

// The Exec value of an entry that can be started, else an empty text.
QString XdgShell::usableExec(const DesktopEntryFile& entry)
{
    // Type must be exactly Application, and Hidden must not be "true".
    if (entry.raw(kEntryGroup, QStringLiteral("Type")) != QStringLiteral("Application") ||
        entry.boolean(kEntryGroup, QStringLiteral("Hidden")))
        return {};
    const QString tryExec = entry.string(kEntryGroup, QStringLiteral("TryExec"));
    // A TryExec that names a program not found makes the entry unusable.
    if (!tryExec.isEmpty() && findProgram(tryExec).isEmpty())
        return {};
    return entry.string(kEntryGroup, QStringLiteral("Exec")).trimmed();
}

ShellService::Association XdgShell::defaultApplication(const QString& mimeType)
{
    QList<ListFile> lists;
    // In each folder, the desktop-specific lists (one per current desktop, in order) come before
    // the plain mimeapps.list. The folders run user config, then system config, then the
    // applications folders.
    const auto addLists = [&](const QString& dir) {
        for (const QString& desktop : m_env.desktops)
            lists.append({dir + u'/' + desktop + QStringLiteral("-mimeapps.list"), true});
        lists.append({dir + QStringLiteral("/mimeapps.list"), false});
    };
    addLists(m_env.configHome);
    for (const QString& d : m_env.configDirs)
        addLists(d);
    for (const QString& d : applicationDirs())
        addLists(d);

    QStringList defaults;
    QStringList added;
    QSet<QString> removed;
    // Defaults pile up in list order across all files. An added ID is kept only if no list read
    // earlier removed it, and a removal also hides the entry from the final scan.
    for (const ListFile& list : lists) {
        bool missing = false;
        const auto data = readFile(list.path, kMaxListBytes, missing);
        if (!data && missing)
            continue;
        // A list that exists but cannot be read ends the whole lookup with Error.
        if (!data)
            return {Lookup::Error, {}};
        const DesktopEntryFile file(*data);
        defaults += file.list(kDefaults, mimeType);
        if (list.desktopSpecific)
            continue; // such lists name defaults only
        for (const QString& id : file.list(kAdded, mimeType))
            if (!removed.contains(id))
                added.append(id);
        for (const QString& id : file.list(kRemoved, mimeType))
            removed.insert(id);
    }

    const QList<Installed> installed = installedEntries();
    // installedEntries already holds one path per ID, so the first match is the only one.
    const auto pathOf = [&](const QString& id) {
        for (const Installed& e : installed)
            if (e.id == id)
                return e.path;
        return QString();
    };
    // The defaults in order, then the added associations, then every entry
    // that lists the type itself: the first one that can be started.
    for (const QString& id : defaults + added) {
        const QString path = pathOf(id);
        // An ID with no installed entry is skipped.
        if (path.isEmpty())
            continue;
        bool missing = false;
        const auto data = readFile(path, kMaxListBytes, missing);
        // An entry that vanished since the scan is passed over, while one present but unreadable
        // gives Error.
        if (!data && !missing)
            return {Lookup::Error, {}};
        const QString exec = data ? usableExec(DesktopEntryFile(*data)) : QString();
        if (!exec.isEmpty())
            return {Lookup::Found, exec};
    }
    for (const Installed& e : installed) {
        if (removed.contains(e.id))
            continue;
        bool missing = false;
        const auto data = readFile(e.path, kMaxListBytes, missing);
        if (!data) // an unreadable entry of the whole menu is passed over
            continue;
        const DesktopEntryFile entry(*data);
        // The type must appear as a whole item of the entry's MimeType list.
        if (!entry.list(kEntryGroup, QStringLiteral("MimeType")).contains(mimeType))
            continue;
        const QString exec = usableExec(entry);
        if (!exec.isEmpty())
            return {Lookup::Found, exec};
    }
    return {Lookup::None, {}};
}

QString XdgShell::mimeTypeForExtension(const QString& extension)
{
    // Example: the extension "txt" is compared with the glob "*.txt".
    const QString glob = QStringLiteral("*.") + extension;
    QStringList dirs{m_env.dataHome};
    dirs += m_env.dataDirs;
    // Folders are tried in priority order, user data first. The first folder with any match
    // answers, even if a later one has a heavier weight.
    for (const QString& dir : dirs) {
        bool missing = false;
        const auto data = readFile(dir + QStringLiteral("/mime/globs2"), kMaxGlobBytes, missing);
        if (!data)
            continue;
        QString best;
        int bestWeight = -1;
        for (const QByteArray& raw : data->split('\n')) {
            if (raw.startsWith('#'))
                continue;
            // weight:type:glob[:flags]
            const QStringList f = QString::fromUtf8(raw).split(u':');
            if (f.size() < 3)
                continue;
            // A "cs" flag among the comma-separated flags makes the match case-sensitive;
            // otherwise "*.TXT" also matches "txt".
            const bool caseSensitive = f.size() > 3 && f.at(3).split(u',').contains("cs");
            const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
            // A weight that does not parse reads as 0 through toInt, still above the starting -1.
            const int weight = f.at(0).toInt();
            // The test is strictly greater, so of equal weights the earliest line wins. Example:
            // 50:text/plain:*.txt before 50:text/x-other:*.txt gives text/plain.
            if (f.at(2).compare(glob, cs) == 0 && weight > bestWeight) {
                best = f.at(1);
                bestWeight = weight;
            }
        }
        if (!best.isEmpty())
            return best;
    }
    return {};
}

QString XdgShell::findProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    // A name with a slash is resolved against the current folder without checking that it exists
    // or can run.
    if (program.contains(u'/'))
        return QFileInfo(program).absoluteFilePath();
    for (const QString& dir : m_env.path) {
        // A relative PATH entry is resolved against the current folder.
        const QFileInfo candidate(QDir(dir).filePath(program));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString XdgShell::canonicalPath(const QString& path)
{
    // Empty when the path does not exist, since QFileInfo has no canonical form for it then.
    return QFileInfo(path).canonicalFilePath();
}

bool XdgShell::isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool XdgShell::startDetached(const QString& program, const QStringList& arguments)
{
    // The child is not waited for; true only means it was started.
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
    // Empty when TESSA_HOME is unset.
    return m_env.tessaHome;
}
