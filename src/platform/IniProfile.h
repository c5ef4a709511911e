#pragma once

#include "platform/Codepage.h"
#include "platform/ProfileService.h"

#include <QSet>

// INI files on disk. Every write replaces the file through a temporary file in
// the same folder, so a crash, a kill or a full disk never leaves it half written;
// flush() makes the replaced files durable with one fsync each.
class IniProfile final : public ProfileService {
public:
    explicit IniProfile(Codepage codepage);

    QString read(const QString& path, const QString& section, const QString& key,
                 const QString& def) override;
    bool write(const QString& path, const QString& section, const QString& key,
               const QString& value) override;
    bool flush() override;
    Codepage textCodepage() const override { return m_codepage; }

    const Codepage& codepage() const { return m_codepage; }

    // Shared by the in-memory fake: the value read from a file's bytes.
    static QString valueFrom(const QByteArray& content, const Codepage& cp, const QString& section,
                             const QString& key, const QString& def);

private:
    Codepage m_codepage;
    QSet<QString> m_unsynced;
};
