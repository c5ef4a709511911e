#pragma once

#include <QString>
#include <optional>

// The per-user application-settings store of the earlier version: named text
// values grouped as application, section and key. Reads come from what load()
// read; nothing is cached across a deleteSection().
class AppSettingsStore {
public:
    virtual ~AppSettingsStore() = default;

    // Where the store lives, for the user to read in a message.
    virtual QString location() const = 0;
    // Reads the store afresh. A store that does not exist reads as empty. False
    // when it exists but cannot be read or is damaged; error() then says why.
    virtual bool load() = 0;
    virtual QString error() const = 0;

    virtual bool hasSection(const QString& app, const QString& section) const = 0;
    // The value's text; nothing when it is missing or holds no text.
    virtual std::optional<QString> value(const QString& app, const QString& section,
                                         const QString& key) const = 0;
    // Why deleting now would not last (another program holds the store in memory
    // and writes it back later); empty when nothing stands in the way.
    virtual QString busyReason() const = 0;
    // Removes the section with all its values and keeps everything else. True
    // when the section is gone afterwards (also when it never was there).
    virtual bool deleteSection(const QString& app, const QString& section) = 0;
};
