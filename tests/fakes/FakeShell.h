/*
 * Stands in for the desktop shell. Its lookups answer from tables the test fills, and it records
 * each MIME lookup and each start, so a test can check what was looked up and what would have been
 * launched.
 */
#pragma once

#include "platform/ShellService.h"

#include <QHash>
#include <QList>
#include <QSet>

// Associations, files and programs the test sets; records every start.
class FakeShell final : public ShellService {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    Association defaultApplication(const QString& mimeType) override
    {
        lookedUp.append(mimeType);
        // An unknown MIME type gives a default-constructed Association.
        return associations.value(mimeType);
    }
    QString mimeTypeForExtension(const QString& extension) override
    {
        return extensionTypes.value(extension);
    }
    QString findProgram(const QString& program) override
    {
        // A name with a slash counts as a path and comes back unchanged, without looking at onPath
        // or files. A bare name missing from onPath gives an empty string.
        if (program.contains(u'/'))
            return program;
        return onPath.value(program);
    }
    // A path not listed in canonical is its own canonical form, for example "/a/b" gives "/a/b".
    QString canonicalPath(const QString& path) override { return canonical.value(path, path); }
    bool isFile(const QString& path) override { return files.contains(path); }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // The start is recorded even when it then fails. It succeeds only when the exact program
        // string is in startable.
        started.append({program, arguments});
        return startable.contains(program);
    }
    QString applicationsFolder() override { return applications; }
    QString autostartFolder() override { return autostart; }
    QString runningExecutable() override { return executable; }
    QString settingsHome() override { return tessaHome; }

    QHash<QString, Association> associations; // by MIME type
    QHash<QString, QString> extensionTypes;
    QHash<QString, QString> onPath;    // program name -> path
    QHash<QString, QString> canonical; // path -> canonical path; others stay as they are
    QSet<QString> files;
    QSet<QString> startable; // programs whose start succeeds
    QString applications;
    QString autostart;
    QString executable = QStringLiteral("/opt/tessa/tessa");
    QString tessaHome;

    QStringList lookedUp;
    QList<Start> started;
};
