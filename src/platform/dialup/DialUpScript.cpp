/*
 * Parses the scripts that drive a scripted dial-up line. Each line holds one statement, "entry
 * NAME", "at SECONDS STATE[/ERROR] NAME [rx=N] [tx=N]" or "at SECONDS gone NAME", and # starts a
 * comment; a Parser collects entries and events line by line and stops at the first fault with
 * "file:line: reason". After the last line every event's name must be an entry, and the events are
 * sorted by time. load() bounds the file size before parsing, and demo() parses a built-in script.
 */
#include "platform/dialup/DialUpScript.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace {

// A script is a few lines of text; a larger file is a wrong file.
constexpr qint64 kMaxScriptBytes = 1024 * 1024;
// Times up to about 31 years fit; beyond that is a typing error.
constexpr std::int64_t kMaxSeconds = 999'999'999;

// A # starts a comment only at the line's start or after a blank, so "entry A#1" keeps its name
// while "at 3 0 A # note" loses the note.
QString stripComment(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'#' && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
    }
    return line;
}

// Up to nine digits of seconds and three of milliseconds, the fraction padded on the right: "4.5"
// gives 4500, "12.05" gives 12050, "7" gives 7000; signs, exponents and a bare dot fail.
std::optional<std::int64_t> parseMs(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,3}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const std::int64_t seconds = m.captured(1).toLongLong();
    if (seconds > kMaxSeconds)
        return std::nullopt;
    const QString fraction = m.captured(2).leftJustified(3, u'0');
    return seconds * 1000 + fraction.toLongLong();
}

std::optional<std::int32_t> parseCode(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,10}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // Ten digits can exceed the int32 range, hence the limit: 2147483647 passes, 4294967295 fails.
    const qulonglong value = text.toULongLong();
    if (value > 0x7fffffffu)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::uint64_t> parseBytes(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{1,20}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Twenty digits can still exceed 64 bits; toULongLong then reports failure and so does this
    // function.
    const qulonglong value = text.toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

// Splits off the first word; `rest` gets the remainder without leading blanks.
QString firstWord(const QString& text, QString& rest)
{
    // Example: "  at 3 0 x" gives "at" with the rest "3 0 x"; blank text gives two empty strings.
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && !trimmed.at(end).isSpace())
        ++end;
    rest = trimmed.mid(end).trimmed();
    return trimmed.left(end);
}

// Collects one script; fail() writes "file:line: reason" into the caller's error and returns
// false, so each check can end with return fail(...).
struct Parser {
    const QString& fileName;
    QString& error;
    DialUpScript script;
    // eventLines[i] is the source line of script.events[i], kept in step until the final sort.
    std::vector<int> eventLines;
    // The entries again, for look-ups in constant time: a script near the size
    // limit holds tens of thousands of lines.
    QSet<QString> listed;

    bool fail(int line, const QString& what)
    {
        error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(what);
        return false;
    }

    bool statement(const QString& text, int line)
    {
        QString rest;
        const QString keyword = firstWord(text, rest);
        // An entry's name is the whole rest of the line, inner blanks included; a second line with
        // the same name is refused.
        if (keyword == u"entry") {
            if (rest.isEmpty())
                return fail(line, QStringLiteral("entry needs a name"));
            if (listed.contains(rest))
                return fail(line, QStringLiteral("entry \"%1\" is listed twice").arg(rest));
            listed.insert(rest);
            script.entries.append(rest);
            return true;
        }
        if (keyword == u"at")
            return event(rest, line);
        return fail(line,
                    QStringLiteral("unknown statement \"%1\" (entry or at expected)").arg(keyword));
    }

    bool event(const QString& text, int line)
    {
        QString afterTime;
        const QString time = firstWord(text, afterTime);
        QString name;
        const QString what = firstWord(afterTime, name);
        DialUpScript::Event e;
        const std::optional<std::int64_t> ms = parseMs(time);
        if (!ms)
            return fail(line, QStringLiteral("\"%1\" is no time in seconds").arg(time));
        e.atMs = *ms;
        if (what.isEmpty())
            return fail(line, QStringLiteral("at needs a state or gone, and a name"));
        if (what == u"gone") {
            e.gone = true;
        } else {
            const qsizetype slash = what.indexOf(u'/');
            const std::optional<std::int32_t> state = parseCode(what.left(slash));
            // No slash means error 0: "8192" gives state 8192 and error 0, "3/678" gives state 3
            // and error 678; "3/" fails because the empty code does not parse.
            const std::optional<std::int32_t> code =
                slash < 0 ? std::optional<std::int32_t>(0) : parseCode(what.mid(slash + 1));
            if (!state || !code)
                return fail(line, QStringLiteral("\"%1\" is no STATE or STATE/ERROR").arg(what));
            e.state = *state;
            e.error = *code;
        }
        if (!figures(name, e, line))
            return false;
        if (e.gone && (e.received || e.sent))
            return fail(line, QStringLiteral("gone takes no byte figures"));
        if (name.isEmpty())
            return fail(line, QStringLiteral("at needs the name of an entry"));
        e.name = name;
        script.events.push_back(e);
        eventLines.push_back(line);
        return true;
    }

    // Takes the byte figures off the end of the name.
    bool figures(QString& name, DialUpScript::Event& e, int line)
    {
        // The pattern is anchored at the end, so figures come off right to left: "x rx=0 tx=5"
        // loses tx=5, then rx=0, leaving "x"; "rx=" without digits and a repeated key both fail.
        static const QRegularExpression tail(QStringLiteral("\\s+((rx|tx)=(\\S*))$"));
        for (QRegularExpressionMatch m = tail.match(name); m.hasMatch(); m = tail.match(name)) {
            const std::optional<std::uint64_t> bytes = parseBytes(m.captured(3));
            if (!bytes)
                return fail(line, QStringLiteral("\"%1\" is no byte figure").arg(m.captured(1)));
            std::optional<std::uint64_t>& figure = m.captured(2) == u"rx" ? e.received : e.sent;
            if (figure)
                return fail(line, QStringLiteral("%1= is given twice").arg(m.captured(2)));
            figure = bytes;
            name.truncate(m.capturedStart(0));
        }
        return true;
    }

    // Every connection belongs to a listed entry: a misspelt name would
    // otherwise make a script that silently never connects.
    bool namesListed()
    {
        // Run after every line has been read, because an entry may be listed below the events that
        // use it; eventLines gives the line of the first unlisted name.
        for (std::size_t i = 0; i < script.events.size(); ++i) {
            if (!listed.contains(script.events[i].name))
                return fail(eventLines[i], QStringLiteral("\"%1\" is not an entry of the script")
                                               .arg(script.events[i].name));
        }
        return true;
    }
};

} // namespace

std::optional<DialUpScript> DialUpScript::parse(const QByteArray& text, const QString& fileName,
                                                QString& error)
{
    Parser parser{fileName, error, {}, {}, {}};
    // A byte-order mark, as some editors write, is no part of the first statement.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    // Lines end at \n; a \r left by CRLF endings is removed by trimmed() below.
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        // A fresh decoder for each line: a UTF-8 sequence never contains a newline byte, so each
        // line decodes alone and a bad line is named exactly.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString line = decoder.decode(lines.at(i));
        // fail() returns false, so ok becomes false with the error set; the NUL test runs only on
        // a line that decoded.
        bool ok = !decoder.hasError() || parser.fail(lineNumber, QStringLiteral("not UTF-8 text"));
        ok = ok && (!line.contains(QChar(0)) ||
                    parser.fail(lineNumber, QStringLiteral("NUL character in the line")));
        line = stripComment(line).trimmed();
        // Blank and comment-only lines are skipped; the first failing line ends the parse.
        if (!ok || (!line.isEmpty() && !parser.statement(line, lineNumber)))
            return std::nullopt;
    }
    if (!parser.namesListed())
        return std::nullopt;
    // Sorted only after namesListed, which needs eventLines in file order; the stable sort keeps
    // events of equal time in their file order.
    std::stable_sort(parser.script.events.begin(), parser.script.events.end(),
                     [](const Event& a, const Event& b) { return a.atMs < b.atMs; });
    return std::move(parser.script);
}

std::optional<DialUpScript> DialUpScript::load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Reading one byte past the limit detects an oversized file without reading all of it: exactly
    // 1048576 bytes pass, 1048577 are refused.
    const QByteArray text = file.read(kMaxScriptBytes + 1);
    if (text.size() > kMaxScriptBytes) {
        error =
            QStringLiteral("%1: larger than %2 bytes, not a script").arg(path).arg(kMaxScriptBytes);
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: cannot read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(text, path, error);
}

const char* DialUpScript::demoText()
{
    return "# Tessa demonstration: one connection from dialling to its end.\n"
           "entry デモ回線\n"
           "entry 予備回線\n"
           "at 3 0 デモ回線      # opening the port\n"
           "at 4 2 デモ回線      # dialling\n"
           "at 9 3 デモ回線      # the modems have connected\n"
           "at 11 4 デモ回線     # link established\n"
           "at 12 5 デモ回線     # authenticating\n"
           "at 14 8192 デモ回線 rx=0 tx=0  # connected; the interface's counters\n"
           "at 100 8192 デモ回線 rx=38500000 tx=2150000\n"
           "at 104 gone デモ回線 # the line has been hung up\n";
}

DialUpScript DialUpScript::demo()
{
    QString error;
    std::optional<DialUpScript> script =
        parse(QByteArray(demoText()), QStringLiteral("(demo)"), error);
    // The built-in text must parse; a debug build stops here otherwise, and a release build gets
    // an empty script.
    Q_ASSERT(script);
    return script ? std::move(*script) : DialUpScript{};
}
