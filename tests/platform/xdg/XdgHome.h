#pragma once

#include "platform/xdg/XdgEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A home of the test's own: its XDG folders, two system data folders, a
// config folder and a bin folder on PATH. Nothing of the machine is read.
class XdgHome {
public:
    XdgHome()
    {
        for (const char* sub : {"config", "etcxdg", "data", "sys1", "sys2", "bin"})
            QDir().mkpath(path(sub));
    }

    QString path(const QString& sub) const { return m_dir.filePath(sub); }

    XdgEnvironment environment(const QString& desktop = {}) const
    {
        XdgEnvironment e =
            XdgEnvironment::fromValues(m_dir.path(), path("config"), path("etcxdg"), path("data"),
                                       path("sys1") + ':' + path("sys2"), desktop, path("bin"));
        e.executable = "/opt/tessa/bin/tessa";
        return e;
    }

    // Writes a file below the home, making its folders.
    void write(const QString& sub, const QByteArray& text, bool executable = false) const
    {
        const QString p = path(sub);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
        f.write(text);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

    // A desktop entry for an application, in the applications folder of dataDir.
    void entry(const QString& dataDir, const QString& id, const QByteArray& exec,
               const QByteArray& mimeTypes = {}, const QByteArray& extra = {}) const
    {
        write(dataDir + "/applications/" + id,
              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + exec +
                  "\nMimeType=" + mimeTypes + "\n" + extra);
    }

    // A program in the bin folder on PATH.
    void program(const QString& name) const { write("bin/" + name, "#!/bin/sh\nexit 0\n", true); }

private:
    QTemporaryDir m_dir;
};
