/*
 * Checks a registry text file once against its full grammar, then keeps only its bytes and, for
 * each key, a byte range and a hash of the case-folded path; later lookups decode just one key's
 * range again. parse picks the format from the flag or the leading bytes and verifies the header
 * line. It then runs Parser with an onKey callback that closes each Place at the next header's
 * offset. Parser pulls decoded lines from a LineReader and hands them to its header, value and
 * escape readers. find filters places by hash and confirms the name through keyAt; without splices
 * out the ranges of a key and its subkeys.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/registry/RegistryText.h"

#include <QStringDecoder>
#include <functional>

namespace {

using RegistryText::Failure;
using RegistryText::Line;

// The first line must equal one of these after trimming.
const QString kWineHeader = QStringLiteral("WINE REGISTRY Version 2");
const QString kRegEdit4Header = QStringLiteral("REGEDIT4");
const QString kRegEdit5Header = QStringLiteral("Windows Registry Editor Version 5.00");

bool isBlank(QStringView s)
{
    return s.trimmed().isEmpty();
}

// Gives -1 for any non-hex character; callers use this to reject bad bytes and to end a \x escape.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

using Values = QHash<QString, std::optional<QString>>;

// Checks the lines a reader gives and reports each key as it comes; the values
// of a key are kept only where the caller asks for them.
class Parser {
public:
    // onKey(begin, path) for each key's header; false stops the walk there.
    using OnKey = std::function<bool(qsizetype, QString&&)>;

    // The reader is held by reference and advanced by run, so it must outlive the Parser.
    Parser(RegistryFile::Format format, RegistryText::LineReader& lines)
        : m_format(format), m_lines(lines)
    {
    }

    // values: where the values of the keys go, or nullptr to check them only.
    std::optional<Failure> run(const OnKey& onKey, Values* values)
    {
        // inKey stays false until the first header, so a value line before any key falls through
        // to the Form failure.
        bool inKey = false;
        Line line;
        while (m_lines.next(line)) {
            const QString text = line.text.trimmed();
            if (text.isEmpty() || text.startsWith(u';'))
                continue;
            if (text.startsWith(u'#') && m_format == RegistryFile::Format::WineUserReg)
                continue; // #time=, #class=, #link, #arch=
            if (text.startsWith(u'[')) {
                QString path;
                if (auto f = header(text, path))
                    return f;
                inKey = true;
                // Stopping at onKey's request is not a failure: run then reports nothing.
                if (!onKey(line.begin, std::move(path)))
                    return std::nullopt;
            } else if ((text.startsWith(u'"') || text.startsWith(u'@')) && inKey) {
                if (auto f = value(text, values))
                    return f;
            } else {
                // Failures carry the number of the line the reader gave last.
                return fail(Failure::Form);
            }
        }
        // At the end of the lines, only the reader's own failure, if any, is reported.
        return m_lines.failure();
    }

private:
    bool wine() const { return m_format == RegistryFile::Format::WineUserReg; }
    Failure fail(Failure::Kind kind) const { return {kind, m_lines.number()}; }

    std::optional<Failure> header(const QString& text, QString& path)
    {
        // Wine quotes the name with escapes up to an unescaped ']': "[A\\\\B] 123" gives the path
        // "A\B" and the digits "123".
        if (wine()) {
            qsizetype pos = 1;
            if (auto f = quoted(text, pos, u']', path))
                return f;
            // After the name: the time of the last change, in seconds.
            const QStringView rest = QStringView(text).mid(pos).trimmed();
            // An empty rest passes, so the time may be absent.
            for (QChar c : rest) {
                if (!c.isDigit())
                    return fail(Failure::Form);
            }
            return std::nullopt;
        }
        // The editor's key names carry no escapes; the name ends at the last "]".
        const qsizetype close = text.lastIndexOf(u']');
        if (close < 0)
            return fail(Failure::Unclosed);
        if (!isBlank(QStringView(text).mid(close + 1)))
            return fail(Failure::Form);
        // "[HKEY_CURRENT_USER\Software]" gives "HKEY_CURRENT_USER\Software": mid(1, close - 1)
        // drops both brackets.
        path = text.mid(1, close - 1);
        return std::nullopt;
    }

    // Reads a string whose opening character lies before pos, up to its closing
    // character; pos ends after it.
    std::optional<Failure> quoted(const QString& text, qsizetype& pos, QChar close, QString& out)
    {
        out.clear();
        while (pos < text.size()) {
            const QChar c = text[pos++];
            if (c == close)
                return std::nullopt;
            if (c != u'\\') {
                out += c;
                continue;
            }
            // A backslash as the line's last character leaves nothing to escape and the string
            // unclosed.
            if (pos >= text.size())
                return fail(Failure::Unclosed);
            if (auto f = escape(text, pos, out))
                return f;
        }
        // Strings never continue over lines, so reaching the end without the closing character is
        // Unclosed.
        return fail(Failure::Unclosed);
    }

    std::optional<Failure> escape(const QString& text, qsizetype& pos, QString& out)
    {
        const QChar e = text[pos++];
        if (e == u'\\' || e == u'"') {
            out += e;
            return std::nullopt;
        }
        if (!wine()) {
            if (e == u'n')
                out += u'\n';
            else if (e == u'r')
                out += u'\r';
            else
                return fail(Failure::Escape);
            return std::nullopt;
        }
        // Each letter maps to the code at the same index: 't' sits at index 2 and gives 9, a tab.
        static const QString kLetters = QStringLiteral("abtnvfre");
        static const char16_t kCodes[] = {7, 8, 9, 10, 11, 12, 13, 27};
        if (const qsizetype k = kLetters.indexOf(e); k >= 0) {
            out += QChar(kCodes[k]);
        } else if (e == u'[' || e == u']') {
            out += e;
        } else if (e >= u'0' && e <= u'7') {
            // At most three octal digits in all: "\101" gives 1*64 + 0*8 + 1 = 65, 'A'; a fourth
            // digit stays as text.
            char16_t v = e.unicode() - '0';
            for (int n = 1; n < 3 && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'7';
                 ++n)
                v = char16_t(v * 8 + (text[pos++].unicode() - '0'));
            out += QChar(v);
        } else if (e == u'x') {
            // One to four hex digits: "\x41" gives 0x41, 'A'; a fifth digit stays as text, and
            // "\x" with none is an Escape failure.
            int digits = 0;
            char16_t v = 0;
            while (digits < 4 && pos < text.size() && hexDigit(text[pos]) >= 0) {
                v = char16_t(v * 16 + hexDigit(text[pos++]));
                ++digits;
            }
            if (digits == 0)
                return fail(Failure::Escape);
            out += QChar(v);
        } else {
            return fail(Failure::Escape);
        }
        return std::nullopt;
    }

    std::optional<Failure> value(const QString& text, Values* values)
    {
        // The name stays empty for '@', the default value; pos starts past the opening '"' or '@'.
        QString name;
        qsizetype pos = 1;
        if (text[0] == u'"') {
            if (auto f = quoted(text, pos, u'"', name))
                return f;
        }
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        if (pos >= text.size() || text[pos] != u'=')
            return fail(Failure::Form);
        ++pos;
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        const QStringView data = QStringView(text).mid(pos);
        std::optional<QString> result;
        if (data.startsWith(u'"')) {
            QString s;
            ++pos;
            if (auto f = quoted(text, pos, u'"', s))
                return f;
            if (!isBlank(QStringView(text).mid(pos)))
                return fail(Failure::Form);
            result = s;
        } else if (!wine() && data.trimmed() == u"-") {
            if (values)
                values->remove(name.toLower()); // the export deletes the value
            return std::nullopt;
        } else if (wine() && data.startsWith(u"str(")) {
            // For str(7):"a", pos + 4 lies past "str(" and close at ')', so the hex between them
            // gives type 7.
            const qsizetype close = text.indexOf(u"):\"", pos);
            bool ok = false;
            // Without "):\"" the type stays unparsed, ok stays false, and the line fails as Form.
            const uint type = close < 0 ? 0 : text.mid(pos + 4, close - pos - 4).toUInt(&ok, 16);
            if (!ok)
                return fail(Failure::Form);
            pos = close + 3;
            QString s;
            if (auto f = quoted(text, pos, u'"', s))
                return f;
            if (!isBlank(QStringView(text).mid(pos)))
                return fail(Failure::Form);
            if (type != 7) // a multi-string is no single text
                result = s;
        } else if (data.startsWith(u"dword:")) {
            // Exactly eight hex digits: "dword:0000000a" is stored as the decimal text "10".
            const QString digits = data.mid(6).trimmed().toString();
            bool ok = false;
            const uint v = digits.toUInt(&ok, 16);
            if (!ok || digits.size() != 8)
                return fail(Failure::Form);
            result = QString::number(v);
        } else if (data.startsWith(u"hex")) {
            if (auto f = hexValue(data.toString(), result))
                return f;
        } else {
            return fail(Failure::Form);
        }
        // A later value with the same lower-case name replaces an earlier one; a value without
        // text is stored as nothing, so its name still counts as present.
        if (values)
            values->insert(name.toLower(), result);
        return std::nullopt;
    }

    // "hex:" or "hex(N):" and its bytes, which may go on over lines ending in "\".
    std::optional<Failure> hexValue(const QString& data, std::optional<QString>& result)
    {
        // A colon before index 3 means the text is shorter than "hex:".
        const qsizetype colon = data.indexOf(u':');
        if (colon < 3)
            return fail(Failure::Form);
        uint type = 3; // binary
        // For "hex(2):" the colon is at 6, so mid(4, 1) is "2", and the character before the colon
        // must be ')'.
        if (data[3] == u'(') {
            bool ok = false;
            type = data.mid(4, colon - 5).toUInt(&ok, 16);
            if (!ok || data[colon - 1] != u')')
                return fail(Failure::Form);
        } else if (colon != 3) {
            return fail(Failure::Form);
        }
        QString list = data.mid(colon + 1).trimmed();
        Line next;
        while (list.endsWith(u'\\')) {
            list.chop(1);
            if (!m_lines.next(next))
                return m_lines.failure() ? *m_lines.failure() : Failure{Failure::CutShort, 0};
            list += next.text.trimmed();
        }
        QByteArray bytes;
        if (!list.isEmpty()) {
            for (const QString& item : list.split(u',')) {
                const QString b = item.trimmed();
                // Each item is one or two hex digits, as "4a" for 0x4A; an empty item, as after a
                // trailing comma, fails.
                if (b.isEmpty() || b.size() > 2 || hexDigit(b[0]) < 0 ||
                    (b.size() == 2 && hexDigit(b[1]) < 0))
                    return fail(Failure::Form);
                bytes.append(char(b.toUInt(nullptr, 16)));
            }
        }
        // Only types 1 and 2, string and expandable string, become text; the bytes of other types
        // are checked but kept as nothing.
        if (type != 1 && type != 2)
            return std::nullopt; // no text
        QString text;
        // RegEdit4 stores string bytes in CP932, the others in UTF-16LE, where an odd byte count
        // gives no text rather than a failure.
        if (m_format == RegistryFile::Format::RegEdit4) {
            QStringDecoder d("CP932", QStringDecoder::Flag::Stateless);
            text = d.decode(bytes);
            if (d.hasError())
                return fail(Failure::Encoding);
        } else {
            if (bytes.size() % 2 != 0)
                return std::nullopt;
            QStringDecoder d(QStringConverter::Utf16LE, QStringDecoder::Flag::Stateless);
            text = d.decode(bytes);
            if (d.hasError())
                return fail(Failure::Encoding);
        }
        // The text ends at the first NUL, so a stored terminator and anything after it are
        // dropped.
        if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
            text.truncate(nul);
        result = text;
        return std::nullopt;
    }

    RegistryFile::Format m_format;
    RegistryText::LineReader& m_lines;
};

// True for the key or any subkey, in any letter case: key "a\b" matches "A\B" and "A\B\C", but not
// "A\BC".
bool matchesOrUnder(const QString& path, const QString& key)
{
    return path.compare(key, Qt::CaseInsensitive) == 0 ||
           (path.size() > key.size() && path[key.size()] == u'\\' &&
            path.startsWith(key, Qt::CaseInsensitive));
}

// Case folding keeps the hash in step with find's case-insensitive compare.
size_t pathHash(const QString& path)
{
    return qHash(path.toCaseFolded());
}

RegistryText::Encoding encodingOf(RegistryFile::Format format)
{
    switch (format) {
    case RegistryFile::Format::RegEdit4:
        return RegistryText::Encoding::Cp932;
    case RegistryFile::Format::RegEdit5:
        return RegistryText::Encoding::Utf16LE;
    case RegistryFile::Format::WineUserReg:
        break;
    }
    // Wine's file is read as UTF-8.
    return RegistryText::Encoding::Utf8;
}

} // namespace

std::optional<RegistryFile> RegistryFile::parse(const QByteArray& bytes, bool wineUserReg,
                                                QString* error)
{
    RegistryFile file;
    file.m_bytes = bytes;
    QString expected;
    qsizetype from = 0;
    if (wineUserReg) {
        file.m_format = Format::WineUserReg;
        expected = kWineHeader;
    } else if (bytes.startsWith("\xFF\xFE")) {
        file.m_format = Format::RegEdit5;
        expected = kRegEdit5Header;
        from = 2;
        if (bytes.size() % 2 != 0) {
            *error = Failure{Failure::CutShort, 0}.text();
            return std::nullopt;
        }
    } else if (bytes.startsWith("REGEDIT4")) {
        file.m_format = Format::RegEdit4;
        expected = kRegEdit4Header;
    } else {
        *error = bytes.startsWith("Windows Registry Editor") || bytes.startsWith("\xEF\xBB\xBF")
                     ? QStringLiteral("文字コードが正しくありません。Version 5.00 の形式は "
                                      "UTF-16LE（BOM 付き）、REGEDIT4 の形式は CP932 です。")
                     : QStringLiteral("レジストリのエクスポートファイルではありません。");
        return std::nullopt;
    }
    RegistryText::LineReader lines(file.m_bytes, encodingOf(file.m_format), from,
                                   file.m_bytes.size());
    Line first;
    // An empty file gives no line and no failure, so its empty text fails the header check below.
    if (!lines.next(first)) {
        if (const auto f = lines.failure()) {
            *error = f->text();
            return std::nullopt;
        }
    }
    if (first.text.trimmed() != expected) {
        *error = wineUserReg ? QStringLiteral("Wine のレジストリファイルではありません。")
                             : QStringLiteral("レジストリのエクスポートファイルではありません。");
        return std::nullopt;
    }
    std::vector<Place>& places = file.m_places;
    // Each header closes the previous key at its own offset, so a range also takes in blank and
    // comment lines before the next header.
    const auto onKey = [&places](qsizetype begin, QString&& path) {
        if (!places.empty())
            places.back().end = begin;
        places.push_back({begin, begin, pathHash(path)});
        return true;
    };
    // No values map is passed: the values are checked but not kept.
    if (const auto f = Parser(file.m_format, lines).run(onKey, nullptr)) {
        *error = f->text();
        return std::nullopt;
    }
    // The last key runs to the end of the bytes.
    if (!places.empty())
        places.back().end = file.m_bytes.size();
    places.shrink_to_fit();
    return file;
}

RegistryFile::Key RegistryFile::keyAt(const Place& place, bool values) const
{
    Key key;
    // A reader bounded to the range gives the key's header first and then only its own lines.
    RegistryText::LineReader lines(m_bytes, encodingOf(m_format), place.begin, place.end);
    bool first = true;
    // The walk stops at a second header, and at the first one when values are not wanted.
    const auto onKey = [&key, &first, values](qsizetype, QString&& path) {
        if (!first)
            return false;
        key.path = std::move(path);
        first = false;
        return values;
    };
    // The file passed as a whole, so its parts do too.
    (void)Parser(m_format, lines).run(onKey, values ? &key.values : nullptr);
    return key;
}

std::optional<RegistryFile::Key> RegistryFile::find(const QString& path) const
{
    // A matching hash is confirmed by decoding the path; only then are the values decoded, in a
    // second pass over the same range.
    const size_t hash = pathHash(path);
    for (const Place& place : m_places) {
        if (place.hash != hash)
            continue;
        Key key = keyAt(place, false);
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return keyAt(place, true);
    }
    return std::nullopt;
}

QByteArray RegistryFile::without(const QString& path) const
{
    QByteArray out;
    qsizetype at = 0;
    for (const Place& place : m_places) {
        // Places are in file order, so each stretch between cut ranges is copied once, in order.
        if (!matchesOrUnder(keyAt(place, false).path, path))
            continue;
        // Memory is reserved at the first match only.
        if (out.isNull())
            out.reserve(m_bytes.size());
        out.append(QByteArrayView(m_bytes).sliced(at, place.begin - at));
        at = place.end;
    }
    // When nothing matched, the bytes come back unchanged, at the same size.
    if (at == 0)
        return m_bytes;
    out.append(QByteArrayView(m_bytes).sliced(at));
    return out;
}
