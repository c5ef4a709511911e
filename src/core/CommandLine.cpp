/*
 * Turns the arguments into an Outcome telling main what to do: run, print the help or the version,
 * report history or status, or stop with a usage error and its message. parse registers Tessa's
 * options and also Qt's own, hidden, so Qt's options pass without an error while the application
 * object reads them later from the same argv. The checks run in a fixed order and the first that
 * fails gives the message. finish then prints what the outcome needs and gives the exit status.
 */
#include "core/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>
#include <utility>

namespace {

// The exit status the help text promises for a usage error; usageError returns it, and main
// returns it for a line that cannot be made as well.
constexpr int kUsageStatus = 2;
// appendEntry pads each term to this width; a term that comes within two columns of it goes on a
// line of its own.
constexpr qsizetype kTermWidth = 22; // the column where descriptions begin
// A line is broken before it would pass this many characters; a single word longer than the room
// left still goes on whole.
constexpr qsizetype kLineWidth = 79;

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kDemo = QStringLiteral("demo");
const QString kDialUp = QStringLiteral("dialup");
const QString kHome = QStringLiteral("home");
const QString kHistory = QStringLiteral("history");
const QString kStatus = QStringLiteral("status");
const QString kCsv = QStringLiteral("csv");
const QString kJson = QStringLiteral("json");
const QString kConnections = QStringLiteral("connections");
const QString kPlan = QStringLiteral("plan");

// What Tessa itself takes, as shown by --help.
QList<QCommandLineOption> ownOptions()
{
    // In the help, one-letter names print with one dash and longer names with two ("-h, --help").
    // A value name makes a term such as "--dialup=LINE".
    return {
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Show this help and exit.")},
        {kVersion, QStringLiteral("Show the version and exit.")},
        {kDemo,
         QStringLiteral("Run on a built-in scripted line: \"デモ回線\" dials, stays connected "
                        "for about a minute and a half, and hangs up.")},
        {kDialUp,
         QStringLiteral("The connections to watch: auto (the default) watches NetworkManager's "
                        "dial-up and metered connections and pppd; nm watches NetworkManager "
                        "only; pppd watches pppd only, whose phone book is the peer files in "
                        "/etc/ppp/peers; sim:FILE plays the scripted line in FILE. Not together "
                        "with --demo."),
         QStringLiteral("LINE")},
        {kHome,
         QStringLiteral("The application directory (settings, log, monthly history), in place "
                        "of TESSA_HOME; the start-at-log-on entry passes it this way."),
         QStringLiteral("DIR")},
        {kHistory, QStringLiteral("Print the monthly history (with --connections the connection "
                                  "records) and exit, without a display and without writing.")},
        {kConnections, QStringLiteral("With --history: the connection records.")},
        {kPlan,
         QStringLiteral("With --history: the volume of the plan NAME (or of the plan numbered "
                        "NAME) and the connections whose entry draws from that plan now."),
         QStringLiteral("NAME")},
        {kStatus, QStringLiteral("Print the running Tessa's state and exit; exit status 3 when "
                                 "none runs.")},
        {kCsv, QStringLiteral("With --history: CSV (RFC 4180, UTF-8).")},
        {kJson, QStringLiteral("With --history or --status: one JSON object.")},
    };
}

// --history and --status with their modifiers; false and a message for a
// combination that means nothing.
bool readReport(const QCommandLineParser& parser, CommandLine::Outcome& outcome)
{
    const bool history = parser.isSet(kHistory);
    const bool status = parser.isSet(kStatus);
    const auto fail = [&outcome](const QString& message) {
        outcome.action = CommandLine::Action::UsageError;
        outcome.message = message;
        return false;
    };
    // The checks run in this order and the first failure wins, so --history --status --csv reports
    // the pair and not the --csv.
    if (history && status)
        return fail(QStringLiteral("--history and --status cannot be used together"));
    if (status && parser.isSet(kCsv))
        return fail(QStringLiteral("--status prints text or --json"));
    if (!history && (parser.isSet(kCsv) || parser.isSet(kConnections)))
        return fail(QStringLiteral("--csv and --connections go with --history"));
    if (!history && parser.isSet(kPlan))
        return fail(QStringLiteral("--plan goes with --history"));
    // "--plan=" with nothing after it counts as set but empty.
    if (parser.isSet(kPlan) && parser.value(kPlan).isEmpty())
        return fail(QStringLiteral("--plan needs a plan's name"));
    if (!history && !status && parser.isSet(kJson))
        return fail(QStringLiteral("--json goes with --history or --status"));
    if (parser.isSet(kCsv) && parser.isSet(kJson))
        return fail(QStringLiteral("--csv and --json cannot be used together"));
    // The message names whichever report was asked for: --history --demo gives "--history watches
    // no line".
    if ((history || status) && (parser.isSet(kDemo) || parser.isSet(kDialUp)))
        return fail(QStringLiteral("--%1 watches no line").arg(history ? kHistory : kStatus));
    // With neither report the action stays Run, and parse goes on to the line options.
    if (!history && !status)
        return true;
    outcome.action = history ? CommandLine::Action::History : CommandLine::Action::Status;
    outcome.format = parser.isSet(kCsv)    ? CommandLine::Format::Csv
                     : parser.isSet(kJson) ? CommandLine::Format::Json
                                           : CommandLine::Format::Text;
    outcome.connections = parser.isSet(kConnections);
    // Empty when --plan is not given.
    outcome.plan = parser.value(kPlan);
    return true;
}

// The environment variables Tessa reads, as shown by --help.
const std::pair<const char*, const char*> kEnvironment[] = {
    {"TESSA_HOME", "the application directory (settings, log, monthly history)"},
    {"XDG_CONFIG_HOME", "without TESSA_HOME, an installed tessa keeps its files in "
                        "$XDG_CONFIG_HOME/tessa/ (default ~/.config/tessa/)"},
    {"TESSA_CODEPAGE", "character set of the text files, e.g. CP932 to share them with Japanese "
                       "Windows machines; default: the locale's (UTF-8 under a plain C locale), "
                       "or CP932 for a folder whose text files are CP932 and not UTF-8"},
    {"TESSA_DIALUP", "auto, nm, pppd or sim:FILE, when the command line names no line"},
    {"TESSA_NM_BUS", "session: look for NetworkManager on the session bus instead of the "
                     "system bus (for tests against a mock)"},
    {"TESSA_PPP_PEERS", "the peers folder (default /etc/ppp/peers)"},
    {"TESSA_PPP_RUN", "the folders of the pid files, separated by ':' (default /run:/run/pppd)"},
    {"XDG_RUNTIME_DIR", "where the single-instance socket lives (tessa/ inside it; "
                        "/tmp/tessa-UID without it)"},
};

// Qt's own options, passed on to the application object; not shown.
QList<QCommandLineOption> qtOptions()
{
    // Value-taking names come first, then plain switches. Only the names matter here, since Qt
    // reads their values itself from argv.
    QList<QCommandLineOption> options;
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "qmljsdebugger"})
        options.append({QString::fromLatin1(name), QString(), QStringLiteral("VALUE")});
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        options.append({QString::fromLatin1(name), QString()});
    // Hidden so that the help lists only Tessa's options; the help text covers Qt's options in one
    // sentence.
    for (QCommandLineOption& option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// "  TERM    text wrapped to the line width, indented under its first line"
void appendEntry(QString& out, const QString& term, const QString& text)
{
    QString line = QStringLiteral("  ") + term;
    // "  --dialup=LINE" is 15 characters and is padded to 22. A term of 21 characters or more
    // would leave fewer than two spaces before the text, so it is printed alone and the text
    // starts on the next line at column 22.
    if (line.size() + 2 > kTermWidth) {
        out += line + u'\n';
        line.clear();
    }
    line = line.leftJustified(kTermWidth);
    bool first = true;
    // Runs of spaces collapse, since empty parts are skipped.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The first word on a line is never measured, so a word that is too long stays on its line
        // instead of breaking again and again.
        if (!first && line.size() + 1 + word.size() > kLineWidth) {
            out += line + u'\n';
            // Continuation lines are indented to the description column.
            line = QString(kTermWidth, u' ');
            first = true;
        }
        line += (first ? QString() : QStringLiteral(" ")) + word;
        first = false;
    }
    out += line + u'\n';
}

void print(std::FILE* stream, const QString& text)
{
    // Converted to the locale's encoding, and flushed so the text is out before the process
    // returns its status.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::Outcome CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(ownOptions());
    parser.addOptions(qtOptions());

    Outcome outcome;
    // QCommandLineParser takes the first argument as the program's name, so an empty list gets one
    // in its place. An unknown option fails here, before --help is looked at.
    if (!parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("tessa")} : arguments)) {
        outcome.action = Action::UsageError;
        outcome.message = parser.errorText();
        return outcome;
    }
    // --help is checked before --version and before every combination check, so --help --history
    // --status still prints the help.
    if (parser.isSet(kHelp)) {
        outcome.action = Action::Help;
        return outcome;
    }
    if (parser.isSet(kVersion)) {
        outcome.action = Action::Version;
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty()) {
        outcome.action = Action::UsageError;
        outcome.message = QStringLiteral("unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst());
        return outcome;
    }
    // --home is read before the reports, so it also holds for --history and --status; "--home="
    // alone is refused.
    if (parser.isSet(kHome)) {
        outcome.home = parser.value(kHome);
        if (outcome.home.isEmpty()) {
            outcome.action = Action::UsageError;
            outcome.message = QStringLiteral("--home needs a folder");
            return outcome;
        }
    }
    // Returns for an error or a report; only a run goes on to the line options.
    if (!readReport(parser, outcome) || outcome.action != Action::Run)
        return outcome;
    if (parser.isSet(kDemo) && parser.isSet(kDialUp)) {
        outcome.action = Action::UsageError;
        outcome.message = QStringLiteral("--demo and --dialup cannot be used together");
        return outcome;
    }
    // Records whether -platform was given; main passes this on to DisplayChoice.
    outcome.platformOption = parser.isSet(QStringLiteral("platform"));
    // --demo becomes a Demo choice with no script; the check above keeps it apart from --dialup.
    if (parser.isSet(kDemo))
        outcome.dialUp = DialUpChoice{DialUpChoice::Kind::Demo, {}};
    if (parser.isSet(kDialUp)) {
        // DialUpChoice::parse writes its message into outcome.message. A failed parse leaves
        // dialUp empty and turns the outcome into a usage error.
        outcome.dialUp =
            DialUpChoice::parse(parser.value(kDialUp), QStringLiteral("--dialup"), outcome.message);
        if (!outcome.dialUp)
            outcome.action = Action::UsageError;
    }
    return outcome;
}

QStringList CommandLine::fromArgv(int argc, const char* const* argv)
{
    QStringList arguments;
    // argv[0] is kept, because parse skips the first argument as the program's name.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString CommandLine::helpText()
{
    QString out = QStringLiteral(
        "Usage: tessa [--demo | --dialup=LINE] [--home=DIR]\n"
        "       tessa --history [--csv | --json] [--connections] [--plan=NAME]\n"
        "                       [--home=DIR]\n"
        "       tessa --status [--json]\n"
        "Watches the dial-up (PPP) connections of this computer from the tray: counts\n"
        "their time, estimates the telephone and provider charges, raises a\n"
        "connection-time alarm and logs every connection. A second start brings the\n"
        "running one's view forward.\n"
        "\nOptions:\n");
    for (const QCommandLineOption& option : ownOptions()) {
        QStringList names;
        for (const QString& name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString term = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            term += u'=' + option.valueName();
        appendEntry(out, term, option.description());
    }
    out += QStringLiteral("Qt's own options, such as -platform NAME, are passed on to Qt.\n"
                          "\nEnvironment:\n");
    // The table's texts hold non-ASCII characters, so they are read as UTF-8.
    for (const auto& [name, text] : kEnvironment)
        appendEntry(out, QString::fromLatin1(name), QString::fromUtf8(text));
    out += QStringLiteral("\nExit status: 0, or 2 for a usage error (nothing is written then),\n"
                          "or 3 when --status finds no running Tessa.\n"
                          "See tessa(1) for the files it keeps.\n");
    return out;
}

QString CommandLine::versionText()
{
    // TESSA_VERSION is a string literal joined to the text at compile time.
    return QStringLiteral("tessa " TESSA_VERSION);
}

int CommandLine::finish(const Outcome& outcome)
{
    // Run, History and Status print nothing and give 0; main deals with those itself before it
    // calls this.
    switch (outcome.action) {
    case Action::Help:
        print(stdout, helpText());
        return 0;
    case Action::Version:
        print(stdout, versionText() + u'\n');
        return 0;
    case Action::UsageError:
        return usageError(outcome.message);
    case Action::Run:
    case Action::History:
    case Action::Status:
        break;
    }
    return 0;
}

int CommandLine::usageError(const QString& message)
{
    // Every usage error ends here: "tessa: " and the message on standard error, a pointer to
    // --help, and status 2.
    print(stderr,
          QStringLiteral("tessa: %1\nTry 'tessa --help' for more information.\n").arg(message));
    return kUsageStatus;
}
