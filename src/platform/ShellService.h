#pragma once

#include <QString>
#include <QStringList>

// The desktop's programs: which application opens a kind of address or
// document, where programs lie, starting them, and the user's folders of
// application entries. Every lookup reads the desktop's files afresh (a few
// small files per call, cheap enough for a menu choice); nothing is cached.
class ShellService {
public:
    enum class Lookup { Found, None, Error };
    struct Association {
        Lookup result = Lookup::None;
        QString exec; // the Exec value of the application's desktop entry, as written
    };

    virtual ~ShellService() = default;

    // The desktop's default application for a MIME type such as
    // "x-scheme-handler/http". Error when a file the answer depends on exists
    // but cannot be read.
    virtual Association defaultApplication(const QString& mimeType) = 0;
    // The MIME type the shared MIME database gives a file extension ("html",
    // without the dot), or an empty text.
    virtual QString mimeTypeForExtension(const QString& extension) = 0;
    // A program name without a slash is looked for in PATH's folders (the first
    // executable file wins); a path is made absolute. Empty when not found.
    virtual QString findProgram(const QString& program) = 0;
    // The absolute path with every link and "." or ".." resolved; empty when a
    // component does not exist.
    virtual QString canonicalPath(const QString& path) = 0;
    // Whether a file (not a folder) lies at the path.
    virtual bool isFile(const QString& path) = 0;
    // Starts the program with these arguments, detached from this process and
    // never through a shell. False when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;

    // The user's folder of application entries ($XDG_DATA_HOME/applications)
    // and of entries started at log-on ($XDG_CONFIG_HOME/autostart); absolute,
    // without a trailing slash, not necessarily existing.
    virtual QString applicationsFolder() = 0;
    virtual QString autostartFolder() = 0;
    // The absolute path of the executable of this running program.
    virtual QString runningExecutable() = 0;
    // TESSA_HOME of this run, which --home sets too; empty when neither is given.
    virtual QString settingsHome() = 0;
};
