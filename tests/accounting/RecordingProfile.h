#pragma once

#include "platform/fake/FakeProfile.h"

#include <QStringList>

// A settings file in memory that also notes every write ("SECTION/Key=value")
// and every flush ("flush"), in order.
class RecordingProfile final : public ProfileService {
public:
    QString read(const QString& path, const QString& section, const QString& key,
                 const QString& def) override
    {
        return files.read(path, section, key, def);
    }
    bool write(const QString& path, const QString& section, const QString& key,
               const QString& value) override
    {
        log.append(section + u'/' + key + u'=' + value);
        return files.write(path, section, key, value);
    }
    bool flush() override
    {
        log.append(QStringLiteral("flush"));
        return files.flush();
    }
    Codepage textCodepage() const override { return files.textCodepage(); }

    FakeProfile files;
    QStringList log;
};
