#pragma once

#include "platform/AppSettingsStore.h"
#include "platform/registry/RegistryFile.h"

#include <functional>
#include <optional>

// The application-settings store kept in a registry text file: Wine's
// "user.reg" of a prefix, whose keys are relative to the user's root, or a
// registry export, whose keys begin with HKEY_CURRENT_USER. The values of an
// application's section live under Software\VB and VBA Program Settings.
class RegistryFileStore final : public AppSettingsStore {
public:
    // Files larger than this are not registry files of a person's settings.
    static constexpr qsizetype kMaxBytes = 256 * 1024 * 1024;

    // busy: why deleting would not last now, or empty (see AppSettingsStore).
    static RegistryFileStore wineUserReg(const QString& path, std::function<QString()> busy = {});
    static RegistryFileStore regExport(const QString& path);

    QString location() const override { return m_path; }
    // Also removes the temporaries of rewrites that were killed: those that no
    // live writer holds locked.
    bool load() override;
    QString error() const override { return m_error; }
    bool hasSection(const QString& app, const QString& section) const override;
    std::optional<QString> value(const QString& app, const QString& section,
                                 const QString& key) const override;
    QString busyReason() const override { return m_busy ? m_busy() : QString(); }
    // Rewrites the file without the section through a temporary file and a
    // rename, durable on disk before it returns; the file's mode is kept.
    bool deleteSection(const QString& app, const QString& section) override;

private:
    RegistryFileStore(QString path, bool wine, std::function<QString()> busy);
    QString keyPath(const QString& app, const QString& section) const;
    // The file's bytes; nothing (with m_error set) when it cannot be read.
    std::optional<QByteArray> readFile();

    QString m_path;
    bool m_wine;
    std::function<QString()> m_busy;
    std::optional<RegistryFile> m_file;
    QString m_error;
};
