/*
 * Splits a file's bytes into lines, each keeping its own text and line end, so that content()
 * joins untouched lines back byte for byte. Only names are decoded through the codepage and
 * compared without regard to case, while values stay as raw bytes. findSection finds the first
 * header of a name, and value() and setValue() scan from there to the next header. The document
 * keeps a reference to the codepage, so that codepage must outlive it.
 */
#include "platform/ini/IniDocument.h"

namespace {

// Strips only spaces and tabs from both ends, so " \tab " gives "ab" and an all-blank line gives
// an empty array.
QByteArray trimBlanks(const QByteArray& b)
{
    qsizetype s = 0;
    qsizetype e = b.size();
    while (s < e && (b[s] == ' ' || b[s] == '\t'))
        ++s;
    while (e > s && (b[e - 1] == ' ' || b[e - 1] == '\t'))
        --e;
    return b.mid(s, e - s);
}

// The line end of every line this file adds, whatever ends the file's other lines.
const QByteArray kCrLf("\r\n");

// A last line may end in nothing or in a lone CR, which is no line end to a
// reader: it gets a whole one before anything is added after it.
void endLine(QByteArray& end)
{
    if (!end.endsWith('\n'))
        end = kCrLf;
}

} // namespace

// Empty content gives no lines, and content that ends in "\n" gives no empty line after it.
IniDocument::IniDocument(const QByteArray& content, const Codepage& codepage) : m_codepage(codepage)
{
    qsizetype pos = 0;
    while (pos < content.size()) {
        const qsizetype nl = content.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = content.mid(pos);
            pos = content.size();
        } else {
            line.text = content.mid(pos, nl - pos);
            line.end = "\n";
            pos = nl + 1;
        }
        // A CR before the LF joins the end, so "a\r\nb" gives text "a" with end "\r\n", then text
        // "b" with an empty end; a trailing CR on an unterminated last line becomes that line's
        // whole end.
        if (line.text.endsWith('\r')) {
            line.text.chop(1);
            line.end.prepend('\r');
        }
        m_lines.push_back(std::move(line));
    }
}

// A header is any line whose first non-blank byte is "[". Its name runs to the first "]" of the
// decoded text, or to the line end when there is none, then is trimmed, so "  [ Main ] x" gives
// "Main" and "[]" is a header with an empty name.
std::optional<QString> IniDocument::sectionName(const Line& line) const
{
    const QByteArray t = trimBlanks(line.text);
    if (!t.startsWith('['))
        return std::nullopt;
    // Looked for in the text: in a multibyte character set the byte of "]" can
    // be the second half of a character.
    QString name = m_codepage.decode(t.mid(1));
    const qsizetype close = name.indexOf(u']');
    if (close >= 0)
        name.truncate(close);
    qsizetype s = 0;
    qsizetype e = name.size();
    while (s < e && (name[s] == u' ' || name[s] == u'\t'))
        ++s;
    while (e > s && (name[e - 1] == u' ' || name[e - 1] == u'\t'))
        --e;
    return name.mid(s, e - s);
}

// eq receives the index of the first "=", so a value may itself hold "=": in "a=b=c" key "a" has
// value "b=c".
bool IniDocument::keyMatches(const Line& line, const QString& key, qsizetype* eq) const
{
    const qsizetype at = line.text.indexOf('=');
    if (at < 0)
        return false;
    const QByteArray name = trimBlanks(line.text.left(at));
    if (name.isEmpty() || name.startsWith('['))
        return false;
    if (m_codepage.decode(name).compare(key, Qt::CaseInsensitive) != 0)
        return false;
    *eq = at;
    return true;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    // The first header of a name wins; later headers of that name are never reached by value or
    // setValue.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i]);
        if (name && name->compare(section, Qt::CaseInsensitive) == 0)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

// Empty names are never found, and the scan stops at the next header of any name.
std::optional<QByteArray> IniDocument::value(const QString& section, const QString& key) const
{
    if (section.isEmpty() || key.isEmpty())
        return std::nullopt;
    const qsizetype head = findSection(section);
    if (head < 0)
        return std::nullopt;
    for (size_t i = static_cast<size_t>(head) + 1; i < m_lines.size(); ++i) {
        if (sectionName(m_lines[i]))
            break;
        qsizetype eq = 0;
        if (keyMatches(m_lines[i], key, &eq))
            return trimBlanks(m_lines[i].text.mid(eq + 1));
    }
    return std::nullopt;
}

// Key lines before the first header come out with header -1 and an empty section; the section then
// carries over until the next header.
std::vector<IniDocument::Entry> IniDocument::entries() const
{
    std::vector<Entry> out;
    qsizetype header = -1;
    QString section;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (auto name = sectionName(m_lines[i])) {
            header = static_cast<qsizetype>(i);
            section = std::move(*name);
            continue;
        }
        const QByteArray& text = m_lines[i].text;
        const qsizetype at = text.indexOf('=');
        if (at < 0)
            continue;
        const QByteArray name = trimBlanks(text.left(at));
        if (name.isEmpty())
            continue;
        out.push_back({header, section, m_codepage.decode(name), trimBlanks(text.mid(at + 1))});
    }
    return out;
}

// A name passes only if encoding then decoding gives it back unchanged, so one with a character
// the set turns into "?" fails. A name with blanks at either end would be trimmed when read back.
bool IniDocument::isStorableName(const QString& name, bool section) const
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    if (name.isEmpty() || name.contains(u'\r') || name.contains(u'\n') || blank(name.front()) ||
        blank(name.back()))
        return false;
    // In a section "]" would end the name early; in a key "=" would split the line, and a leading
    // "[" would make it read as a header.
    if (section ? name.contains(u']') : name.contains(u'=') || name.startsWith(u'['))
        return false;
    return m_codepage.decode(m_codepage.encode(name)) == name;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QByteArray& raw)
{
    if (!isStorableName(section, true) || !isStorableName(key, false))
        return false;
    // Cuts at the earliest line break of either kind, so "a\r\nb" and "a\nb" are both stored as
    // "a".
    QByteArray value = raw;
    for (const char stop : {'\r', '\n'}) {
        const qsizetype at = value.indexOf(stop);
        if (at >= 0)
            value.truncate(at);
    }
    const qsizetype head = findSection(section);
    // For a missing section, the last line first gets a line end, then the header and the key are
    // appended, each with CRLF.
    if (head < 0) {
        if (!m_lines.empty())
            endLine(m_lines.back().end);
        m_lines.push_back({'[' + m_codepage.encode(section) + ']', kCrLf});
        m_lines.push_back({m_codepage.encode(key) + '=' + value, kCrLf});
        return true;
    }
    // lastFilled starts at the header, so in a section holding only blank lines the key goes right
    // after the header.
    size_t lastFilled = static_cast<size_t>(head);
    size_t i = lastFilled + 1;
    for (; i < m_lines.size(); ++i) {
        if (sectionName(m_lines[i]))
            break;
        qsizetype eq = 0;
        if (keyMatches(m_lines[i], key, &eq)) {
            // Keeps the key's bytes, blanks and letter case up to and including "="; only what
            // follows is replaced.
            m_lines[i].text = m_lines[i].text.left(eq + 1) + value;
            return true;
        }
        if (!trimBlanks(m_lines[i].text).isEmpty())
            lastFilled = i;
    }
    // New key after the section's last non-blank line, so blank separators stay.
    endLine(m_lines[lastFilled].end);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastFilled) + 1,
                   {m_codepage.encode(key) + '=' + value, kCrLf});
    return true;
}

QByteArray IniDocument::content() const
{
    QByteArray out;
    qsizetype size = 0;
    for (const Line& l : m_lines)
        size += l.text.size() + l.end.size();
    out.reserve(size);
    for (const Line& l : m_lines) {
        out += l.text;
        out += l.end;
    }
    return out;
}
