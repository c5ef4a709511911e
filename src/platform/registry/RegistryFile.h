#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// One registry text file, parsed by its own escaping rules: Wine's "user.reg"
// ("WINE REGISTRY Version 2", UTF-8 with C-style escapes) or an export of the
// registry editor ("REGEDIT4" in the CP932 code page, or "Windows Registry
// Editor Version 5.00" in UTF-16LE with its byte-order mark). Each key keeps
// the byte range of its lines, so that a key can be cut out of the file and
// every other byte kept.
class RegistryFile {
public:
    enum class Format { WineUserReg, RegEdit4, RegEdit5 };

    struct Key {
        QString path;        // unescaped, as the file names it
        qsizetype begin = 0; // first byte of the header line
        qsizetype end = 0;   // first byte after the key's last line
        // By lower-case name ("" is the default value); nothing for a value
        // that holds no text (binary, multi-string).
        QHash<QString, std::optional<QString>> values;
    };

    // Wine's file must be Wine's; an export is recognised by its header and
    // encoding. Nothing, with a reason for the user, when the file is damaged.
    static std::optional<RegistryFile> parse(const QByteArray& bytes, bool wineUserReg,
                                             QString* error);

    Format format() const { return m_format; }
    const std::vector<Key>& keys() const { return m_keys; }
    // The key by its path, without regard to letter case; nullptr when missing.
    const Key* find(const QString& path) const;
    // The file's bytes without the key and its subkeys.
    QByteArray without(const QByteArray& bytes, const QString& path) const;

private:
    Format m_format = Format::WineUserReg;
    std::vector<Key> m_keys;
};
