#pragma once

#include "platform/Codepage.h"
#include "platform/ProfileService.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

// INI files kept in memory as the bytes a real file would hold.
class FakeProfile final : public ProfileService {
public:
    explicit FakeProfile(Codepage cp = Codepage("UTF-8")) : codepage(std::move(cp)) {}

    QString read(const QString& path, const QString& section, const QString& key,
                 const QString& def) override;
    bool write(const QString& path, const QString& section, const QString& key,
               const QString& value) override;
    bool flush() override
    {
        ++flushes;
        log.append(QStringLiteral("flush"));
        return true;
    }

    Codepage textCodepage() const override { return codepage; }

    Codepage codepage;
    QHash<QString, QByteArray> files;
    int flushes = 0;
    QStringList writes; // "file|section|key" in the order written
    QStringList log;    // "section/key=value" and "flush", in order
    bool readOnly = false;
};
