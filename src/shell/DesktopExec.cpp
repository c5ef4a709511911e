/*
 * Converts between an Exec command line and its argument list: split undoes quoting and escapes
 * and drops field codes, join builds the quoted, key-escaped text back, and canCarry tells
 * beforehand whether join can represent the arguments at all. Field codes are recognised only in
 * unquoted arguments; inside quotes only "%%" is folded to "%".
 */
#include "shell/DesktopExec.h"

namespace {

// Characters that make an argument need quotes.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Drops the field codes of one unquoted argument; an argument that was only a
// field code disappears.
std::optional<QString> withoutFieldCodes(const QString& arg)
{
    QString out;
    bool dropped = false;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        // A "%" that ends the argument has no code after it and is kept as a literal character.
        if (arg.at(i) != u'%' || i + 1 == arg.size()) {
            out += arg.at(i);
            continue;
        }
        const QChar code = arg.at(++i);
        if (code == u'%')
            out += u'%';
        else
            dropped = true;
    }
    // An argument that held only codes, such as "%U", yields nullopt so the caller leaves it out;
    // "a%f" keeps "a" and "%%x" gives "%x".
    if (dropped && out.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace

namespace DesktopExec {

std::optional<QStringList> split(const QString& exec)
{
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;    // inside double quotes now
    bool wasQuoted = false; // the current argument had quotes
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 == exec.size())
                    return std::nullopt;
                current += exec.at(++i);
            } else if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArg) {
                // A quoted argument skips field code removal, so "%f" written in quotes stays in
                // the argument.
                if (wasQuoted) {
                    args.append(current);
                } else if (const auto a = withoutFieldCodes(current)) {
                    args.append(*a);
                }
            }
            current.clear();
            inArg = wasQuoted = false;
            continue;
        }
        inArg = true;
        if (c == u'"') {
            quoted = wasQuoted = true;
        } else {
            current += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg) {
        if (wasQuoted) {
            args.append(current);
        } else if (const auto a = withoutFieldCodes(current)) {
            args.append(*a);
        }
    }
    return args;
}

QString join(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& arg : arguments) {
        QString part;
        // An empty argument gets quotes ("") so it survives as a word of its own.
        bool needsQuotes = arg.isEmpty();
        for (const QChar c : arg) {
            if (isReserved(c))
                needsQuotes = true;
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                part += u'\\';
            part += c;
        }
        // Percent signs are doubled before quoting to match split, which folds "%%" back to "%"
        // both in and out of quotes; "50%" becomes "50%%".
        part.replace(u'%', QStringLiteral("%%"));
        // Example: C:\x holds a reserved backslash, becomes C:\\x after quote escaping, and after
        // the key's doubling below is written with four backslashes inside the quotes.
        if (needsQuotes)
            part = u'"' + part + u'"';
        // The key's own string escapes come on top of the quoting.
        part.replace(u'\\', QStringLiteral("\\\\"));
        part.replace(u'\n', QStringLiteral("\\n"));
        part.replace(u'\t', QStringLiteral("\\t"));
        part.replace(u'\r', QStringLiteral("\\r"));
        parts.append(part);
    }
    return parts.join(u' ');
}

bool canCarry(const QStringList& arguments)
{
    for (const QString& arg : arguments) {
        for (const QChar c : arg) {
            const char16_t u = c.unicode();
            // Only C0 controls and delete are refused; line feed, tab and carriage return pass
            // because join escapes them.
            if ((u < 0x20 || u == 0x7F) && u != u'\n' && u != u'\t' && u != u'\r')
                return false;
        }
    }
    return true;
}

} // namespace DesktopExec
