#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// One registry text file, parsed by its own escaping rules: Wine's "user.reg"
// ("WINE REGISTRY Version 2", UTF-8 with C-style escapes) or an export of the
// registry editor ("REGEDIT4" in the CP932 code page, or "Windows Registry
// Editor Version 5.00" in UTF-16LE with its byte-order mark).
//
// The whole file is checked once; what stays is its bytes and, for each key,
// the byte range of its lines and a hash of its name. A key's name and values
// are decoded again when it is asked for, so that a prefix's registry of many
// megabytes costs little more than its size. A key can be cut out of the file
// with every other byte kept.
class RegistryFile {
public:
    enum class Format { WineUserReg, RegEdit4, RegEdit5 };

    struct Key {
        QString path; // unescaped, as the file names it
        // By lower-case name ("" is the default value); nothing for a value
        // that holds no text (binary, multi-string).
        QHash<QString, std::optional<QString>> values;
    };

    // Wine's file must be Wine's; an export is recognised by its header and
    // encoding. Nothing, with a reason for the user, when the file is damaged.
    static std::optional<RegistryFile> parse(const QByteArray& bytes, bool wineUserReg,
                                             QString* error);

    Format format() const { return m_format; }
    // The key by its path, without regard to letter case; nothing when missing.
    std::optional<Key> find(const QString& path) const;
    // The file's bytes without the key and its subkeys.
    QByteArray without(const QString& path) const;

private:
    // Where a key's lines lie, and the hash of its case-folded path.
    struct Place {
        qsizetype begin = 0; // first byte of the header line
        qsizetype end = 0;   // first byte after the key's last line
        size_t hash = 0;
    };

    // Decodes the key at place again: its path, and its values when asked.
    Key keyAt(const Place& place, bool values) const;

    QByteArray m_bytes;
    Format m_format = Format::WineUserReg;
    std::vector<Place> m_places;
};
