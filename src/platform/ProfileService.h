#pragma once

#include "platform/ini/Codepage.h"

#include <QString>
#include <optional>
#include <vector>

// Private-profile (INI) file functions: read a key with a default, write a key,
// put what was written on the disk.
class ProfileService {
public:
    // The longest value a read returns, in bytes of the file's character set.
    static constexpr qsizetype kMaxValueBytes = 511;

    struct SaveFailure {
        QString path;
        QString reason;
    };

    virtual ~ProfileService() = default;
    // The value of the key, cut to kMaxValueBytes, or def when the file, the
    // section or the key is missing or a name is empty. A read sees every
    // write made before it, saved or not.
    virtual QString read(const QString& path, const QString& section, const QString& key,
                         const QString& def) = 0;
    // Whether the stored value is longer than kMaxValueBytes, so that read()
    // gives only its beginning.
    virtual bool isCut(const QString& path, const QString& section, const QString& key) = 0;
    // False when the file is not to be written (it could not be read); it is
    // then left as it was. A written value reaches the disk at the next flush.
    virtual bool write(const QString& path, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Puts every file with unsaved writes on the disk, each in one step; the
    // files that could not be saved, which keep their writes for the next try.
    virtual std::vector<SaveFailure> flush() = 0;
    // Why the file could not be saved (it cannot be read, or the folder or the
    // file cannot be written), or nothing.
    virtual std::optional<QString> saveProblem(const QString& path) = 0;
    // Removes what earlier runs that were killed while saving left beside the file.
    virtual void removeStaleTemporaries(const QString& path) = 0;
    // The character set of the files, for other text files kept beside them.
    virtual Codepage textCodepage() const = 0;
};
