#pragma once

#include "platform/ini/Codepage.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The lines of one private-profile (INI) file, kept as the bytes they were read
// as, so that lines nobody changes are written back unchanged. Section and key
// names match without regard to letter case.
class IniDocument {
public:
    IniDocument(const QByteArray& content, const Codepage& codepage);

    // The value's bytes, blanks around it removed; nothing when the key is missing.
    std::optional<QByteArray> value(const QString& section, const QString& key) const;
    // Replaces the value where the key stands, or adds the key at the end of its
    // section, or adds the section at the end of the file. A value ends at its
    // first line break. False, and nothing changed, for a name that could not
    // be found again: empty, with blanks around it or a line break in it, a key
    // with "=" or beginning with "[", a section with "]", or one that the
    // character set cannot hold.
    bool setValue(const QString& section, const QString& key, const QByteArray& value);
    QByteArray content() const;

    // A key line as a reader of the whole file sees it.
    struct Entry {
        qsizetype header; // the line of its section's header; -1 before the first
        QString section;
        QString key;
        QByteArray value; // blanks around it removed
    };
    // Every key line in file order, in one pass. value() answers with the
    // first section of a name and the first key of a name in it; a reader
    // that wants the same answer skips later headers and keys of a name seen.
    std::vector<Entry> entries() const;

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\r\n", "\n" or empty on an unterminated last line
    };
    std::optional<QString> sectionName(const Line& line) const;
    bool isStorableName(const QString& name, bool section) const;
    bool keyMatches(const Line& line, const QString& key, qsizetype* eq) const;
    // Index of the section's header line, or -1.
    qsizetype findSection(const QString& section) const;

    const Codepage& m_codepage;
    std::vector<Line> m_lines;
};
