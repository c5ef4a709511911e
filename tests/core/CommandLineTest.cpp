/*
 * Checks how CommandLine::parse turns an argument list into an Outcome. The Outcome's action
 * chooses between running, help, version, history, status or a usage error with its message. A
 * parameterised suite covers the run and error cases, one argument list each. A table loop covers
 * the history and status options. Single tests cover --home, the version string and the width of
 * the help text. Two helpers turn the roff manual and the README tables into plain text and names,
 * so the help text and the manual page can be checked to name every option and environment
 * variable the README lists.
 */
#include "core/CommandLine.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;
using Line = DialUpChoice::Kind;

// One parse case: the argument list, program name first, and the action the parse must choose.
struct ParseCase {
    QStringList arguments;
    Action action;
    // Compared only when the action is Run; nullopt stands for a run with neither --demo nor
    // --dialup given.
    std::optional<DialUpChoice> dialUp; // for a run
    // Compared as UTF-8 text only for UsageError; the other cases leave it empty.
    const char* message;                // for a usage error
};

// gtest calls this to print a parameter, so a failing case is named by its joined arguments rather
// than by a byte dump.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.arguments.join(u' ').toStdString();
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, ChoosesWhatToDo)
{
    const ParseCase& c = GetParam();
    const CommandLine::Outcome outcome = CommandLine::parse(c.arguments);
    EXPECT_EQ(outcome.action, c.action);
    // For the other actions the test puts no constraint on dialUp.
    if (c.action == Action::Run) {
        EXPECT_EQ(outcome.dialUp, c.dialUp);
    }
    if (c.action == Action::UsageError) {
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    }
}

// The value may come as the next argument and keeps its spaces after "sim:", as with "sim:a b".
// The last of two --dialup options wins. --help wins over --demo but not over an unknown option,
// so -x after --help is still an error. Qt options such as -platform are passed over.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineParse,
    ::testing::Values(
        ParseCase{{"tessa"}, Action::Run, std::nullopt, ""},
        ParseCase{{"/usr/bin/tessa", "--demo"}, Action::Run, DialUpChoice{Line::Demo, {}}, ""},
        ParseCase{{"tessa", "--dialup=pppd"}, Action::Run, DialUpChoice{Line::Pppd, {}}, ""},
        ParseCase{
            {"tessa", "--dialup", "sim:a b"}, Action::Run, DialUpChoice{Line::Sim, "a b"}, ""},
        // Contradictory, whatever the word.
        ParseCase{{"tessa", "--dialup=x", "--demo"},
                  Action::UsageError,
                  std::nullopt,
                  "--demo and --dialup cannot be used together"},
        // Qt's own options are left to the application object.
        ParseCase{{"tessa", "-platform", "offscreen", "-reverse", "-style=fusion"},
                  Action::Run,
                  std::nullopt,
                  ""},
        ParseCase{{"tessa", "-session", "1234_5"}, Action::Run, std::nullopt, ""},
        ParseCase{{"tessa", "--help"}, Action::Help, std::nullopt, ""},
        ParseCase{{"tessa", "-h"}, Action::Help, std::nullopt, ""},
        ParseCase{{"tessa", "--demo", "--help"}, Action::Help, std::nullopt, ""},
        ParseCase{{"tessa", "--version"}, Action::Version, std::nullopt, ""},
        ParseCase{
            {"tessa", "--bogus"}, Action::UsageError, std::nullopt, "Unknown option 'bogus'."},
        ParseCase{
            {"tessa", "--help", "-x"}, Action::UsageError, std::nullopt, "Unknown option 'x'."},
        ParseCase{{"tessa", "--dialup"},
                  Action::UsageError,
                  std::nullopt,
                  "Missing value after '--dialup'."},
        ParseCase{{"tessa", "--demo=1"},
                  Action::UsageError,
                  std::nullopt,
                  "Unexpected value after '--demo'."},
        ParseCase{
            {"tessa", "extra"}, Action::UsageError, std::nullopt, "unexpected argument 'extra'."},
        ParseCase{{"tessa", "--dialup=nm"}, Action::Run, DialUpChoice{Line::Nm, {}}, ""},
        ParseCase{{"tessa", "--dialup=auto"}, Action::Run, DialUpChoice{Line::Auto, {}}, ""},
        ParseCase{
            {"tessa", "--dialup=pppd", "--dialup=nm"}, Action::Run, DialUpChoice{Line::Nm, {}}, ""},
        ParseCase{{"tessa", "--demo", "--dialup=pppd"},
                  Action::UsageError,
                  std::nullopt,
                  "--demo and --dialup cannot be used together"},
        // The line words are lower case.
        ParseCase{{"tessa", "--dialup=NM"},
                  Action::UsageError,
                  std::nullopt,
                  "--dialup: unknown choice \"NM\"; use auto, nm, pppd or sim:FILE"},
        ParseCase{{"tessa", "--dialup=modem"},
                  Action::UsageError,
                  std::nullopt,
                  "--dialup: unknown choice \"modem\"; use auto, nm, pppd or sim:FILE"},
        ParseCase{{"tessa", "--dialup=sim:"},
                  Action::UsageError,
                  std::nullopt,
                  "--dialup: sim: needs a script file"}));

// --history and --status: what they print, and the combinations that mean nothing.
TEST(CommandLine, HistoryAndStatusOptions)
{
    using Format = CommandLine::Format;
    // One row: the arguments and the expected action, then, for rows that are not errors, the
    // output format, whether --connections was set, and the --plan name.
    struct Case {
        QStringList arguments;
        Action action;
        Format format;
        bool connections;
        const char* message;
        // Defaulted so that rows without --plan may omit it; they then expect an empty plan.
        const char* plan = "";
    } const cases[] = {
        {{"tessa", "--history"}, Action::History, Format::Text, false, ""},
        {{"tessa", "--history", "--csv"}, Action::History, Format::Csv, false, ""},
        {{"tessa", "--json", "--history", "--connections"},
         Action::History,
         Format::Json,
         true,
         ""},
        {{"tessa", "--status"}, Action::Status, Format::Text, false, ""},
        {{"tessa", "--status", "--json"}, Action::Status, Format::Json, false, ""},
        {{"tessa", "--history", "--status"},
         Action::UsageError,
         Format::Text,
         false,
         "--history and --status cannot be used together"},
        {{"tessa", "--history", "--csv", "--json"},
         Action::UsageError,
         Format::Text,
         false,
         "--csv and --json cannot be used together"},
        {{"tessa", "--status", "--csv"},
         Action::UsageError,
         Format::Text,
         false,
         "--status prints text or --json"},
        {{"tessa", "--status", "--connections"},
         Action::UsageError,
         Format::Text,
         false,
         "--csv and --connections go with --history"},
        {{"tessa", "--csv"},
         Action::UsageError,
         Format::Text,
         false,
         "--csv and --connections go with --history"},
        {{"tessa", "--json"},
         Action::UsageError,
         Format::Text,
         false,
         "--json goes with --history or --status"},
        {{"tessa", "--history", "--demo"},
         Action::UsageError,
         Format::Text,
         false,
         "--history watches no line"},
        {{"tessa", "--status", "--dialup=nm"},
         Action::UsageError,
         Format::Text,
         false,
         "--status watches no line"},
        {{"tessa", "--history", "--help"}, Action::Help, Format::Text, false, ""},
        {{"tessa", "--history", "--connections", "--plan=スマホ"},
         Action::History,
         Format::Text,
         true,
         "",
         "スマホ"},
        {{"tessa", "--history", "--plan", "2"}, Action::History, Format::Text, false, "", "2"},
        {{"tessa", "--status", "--plan=スマホ"},
         Action::UsageError,
         Format::Text,
         false,
         "--plan goes with --history"},
        {{"tessa", "--history", "--plan="},
         Action::UsageError,
         Format::Text,
         false,
         "--plan needs a plan's name"},
    };
    for (const Case& c : cases) {
        // The loop has no per-case name, so each failure is labelled with its argument list.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine::Outcome outcome = CommandLine::parse(c.arguments);
        EXPECT_EQ(outcome.action, c.action);
        if (c.action == Action::UsageError) {
            EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
            // An error outcome's format, connections and plan are not checked.
            continue;
        }
        // Option order does not matter: "--json --history --connections" must still give Json with
        // connections set.
        EXPECT_EQ(outcome.format, c.format);
        EXPECT_EQ(outcome.connections, c.connections);
        EXPECT_EQ(outcome.plan, QString::fromUtf8(c.plan));
    }
}

TEST(CommandLine, VersionText)
{
    // Compared with the exact string, so a change of the version must be made here too.
    EXPECT_EQ(CommandLine::versionText(), QStringLiteral("tessa 1.0.0"));
}

// Roff source as text: the escaped minus as "-", and the arguments of the
// alternating font macros (.BI, .IR, ...) joined as the page shows them.
QString roffText(const QByteArray& source)
{
    // Matches the alternating-font macros; capture 2 is everything after the macro name, the words
    // whose fonts alternate.
    static const QRegularExpression alternating(QStringLiteral("^\\.(BI|BR|IB|IR|RB|RI) (.*)$"));
    QStringList lines;
    for (QString line : QString::fromUtf8(source).split(u'\n')) {
        // Done before the match, so escaped minus signs inside macro arguments also become "-".
        line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        const QRegularExpressionMatch m = alternating.match(line);
        // The spaces and quotes between the alternating words are dropped, so ".BI \-\-dialup=
        // sim:FILE" becomes "--dialup=sim:FILE", as the page shows it.
        if (m.hasMatch())
            line = m.captured(2).remove(u' ').remove(u'"');
        lines.append(line);
    }
    // Lines that do not match are kept unchanged, other roff requests included.
    return lines.join(u'\n');
}

// The first column of a README table: "| `--dialup=pppd` | ..." gives "--dialup=pppd".
QStringList tableNames(const QString& readme, const QString& heading)
{
    QStringList names;
    // The newlines on both sides make only a whole "## " heading line match. A longer heading that
    // begins with the same words does not count, and neither does a heading on the file's first
    // line.
    const qsizetype start = readme.indexOf(QStringLiteral("\n## ") + heading + u'\n');
    if (start < 0)
        return names;
    // The next level-two heading ends the section; -1, when there is none, lets the section run to
    // the end of the file.
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    static const QRegularExpression row(QStringLiteral("^\\| `([^`]+)` \\|"),
                                        QRegularExpression::MultilineOption);
    // MultilineOption lets ^ match at the start of each table row within the section.
    auto it = row.globalMatch(readme.mid(start, end < 0 ? -1 : end - start));
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

// Every option, line word and environment variable of the README must be in
// --help and in the manual page.
TEST(CommandLine, HelpAndManualDescribeWhatTheReadmeGives)
{
    // TESSA_README and TESSA_MANUAL are macros that expand to the two file paths.
    QFile readmeFile(QStringLiteral(TESSA_README));
    QFile manualFile(QStringLiteral(TESSA_MANUAL));
    // Without both files nothing can be compared, so the test stops here.
    ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(manualFile.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(readmeFile.readAll());
    // The manual is read through roffText, so "\-\-dialup" and split .BI words match the plain
    // option names.
    const QString manual = roffText(manualFile.readAll());
    const QString help = CommandLine::helpText();

    QStringList terms;
    for (const QString& option : tableNames(readme, QStringLiteral("Command line")))
        terms += option.split(u'='); // "--dialup=sim:FILE": the option and its word
    const QStringList variables = tableNames(readme, QStringLiteral("Environment variables"));
    // The minimums catch a renamed heading or a changed row format, which would make tableNames
    // return nothing and let the loop below pass without checking anything.
    ASSERT_GE(terms.size(), 5);
    ASSERT_GE(variables.size(), 6);
    terms += variables;
    // Substring search only: a term counts as present wherever it appears, even inside a longer
    // word.
    for (const QString& term : terms) {
        EXPECT_TRUE(help.contains(term)) << "--help lacks " << term.toStdString();
        EXPECT_TRUE(manual.contains(term)) << "tessa.1 lacks " << term.toStdString();
    }
}

// Any path is taken as it is; an empty one is a usage error.
TEST(CommandLine, HomeNamesTheApplicationDirectory)
{
    // The value holds '=', non-ASCII letters, quotes and a carriage return. home must equal it
    // unchanged, so only the first '=' separates the option from its value.
    const QString odd = QStringLiteral("/srv/x=y/設定 \"a\"\r");
    const CommandLine::Outcome given = CommandLine::parse({"tessa", "--home=" + odd});
    EXPECT_EQ(given.action, Action::Run);
    EXPECT_EQ(given.home, odd);
    EXPECT_EQ(CommandLine::parse({"tessa", "--home", "rel/dir"}).home, "rel/dir");
    // Without --home, home is empty; an explicit empty value is an error instead.
    EXPECT_EQ(CommandLine::parse({"tessa"}).home, "");
    const CommandLine::Outcome empty = CommandLine::parse({"tessa", "--home="});
    EXPECT_EQ(empty.action, Action::UsageError);
    EXPECT_EQ(empty.message, "--home needs a folder");
    // --history reads the folder it names; an empty one is refused there too.
    const CommandLine::Outcome history = CommandLine::parse({"tessa", "--history", "--home=/h"});
    EXPECT_EQ(history.action, Action::History);
    EXPECT_EQ(history.home, "/h");
    // --status gives the same error as a run for an empty --home.
    const CommandLine::Outcome none = CommandLine::parse({"tessa", "--status", "--home="});
    EXPECT_EQ(none.action, Action::UsageError);
    EXPECT_EQ(none.message, "--home needs a folder");
}

TEST(CommandLine, HelpLinesFitATerminal)
{
    // 79 keeps each help line inside an 80-column terminal; size counts UTF-16 units, not display
    // columns.
    for (const QString& line : CommandLine::helpText().split(u'\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
}

} // namespace
