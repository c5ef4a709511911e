#pragma once

#include "platform/Codepage.h"

#include <QString>

// Private-profile (INI) file functions: read a key with a default, write a key,
// commit written files to disk.
class ProfileService {
public:
    // The longest value a read returns, in bytes of the file's character set.
    static constexpr qsizetype kMaxValueBytes = 511;

    virtual ~ProfileService() = default;
    // The value of the key, cut to kMaxValueBytes, or def when the file, the
    // section or the key is missing or a name is empty.
    virtual QString read(const QString& path, const QString& section, const QString& key,
                         const QString& def) = 0;
    // False when the file could not be written; it is then left as it was.
    virtual bool write(const QString& path, const QString& section, const QString& key,
                       const QString& value) = 0;
    // Commits everything written so far to the disk.
    virtual bool flush() = 0;
    // The character set of the files, for other text files kept beside them.
    virtual Codepage textCodepage() const = 0;
};
