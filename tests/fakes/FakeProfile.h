#pragma once

#include "platform/ProfileService.h"
#include "platform/ini/Codepage.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

// INI files kept in memory as the bytes a real file would hold.
class FakeProfile final : public ProfileService {
public:
    explicit FakeProfile(Codepage cp = Codepage("UTF-8")) : codepage(std::move(cp)) {}

    QString read(const QString& path, const QString& section, const QString& key,
                 const QString& def) override;
    bool isCut(const QString& path, const QString& section, const QString& key) override;
    bool write(const QString& path, const QString& section, const QString& key,
               const QString& value) override;
    std::vector<SaveFailure> flush() override
    {
        ++flushes;
        log.append(QStringLiteral("flush"));
        std::vector<SaveFailure> failed;
        for (auto it = problems.cbegin(); it != problems.cend(); ++it)
            failed.push_back({it.key(), it.value()});
        return failed;
    }
    std::optional<QString> saveProblem(const QString& path) override
    {
        const auto it = problems.constFind(path);
        return it == problems.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void removeStaleTemporaries(const QString& path) override { tidied.append(path); }

    Codepage textCodepage() const override { return codepage; }

    Codepage codepage;
    QHash<QString, QByteArray> files;
    int flushes = 0;
    QStringList writes; // "file|section|key" in the order written
    QStringList log;    // "section/key=value" and "flush", in order
    bool readOnly = false;
    QHash<QString, QString> problems; // path -> why it cannot be saved
    QStringList tidied;               // the paths whose stale temporaries were removed
};
