#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TessaProcess.h"

#include <csignal>

namespace {

struct CommandCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* out; // the whole standard output, or nullptr to check only the start
    const char* outStart;
    const char* err; // a part of standard error
    bool display;    // false: no display at all, so nothing may need one
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList contents(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    return found;
}

class CommandLineRun : public ::testing::TestWithParam<CommandCase> {};

// The real program: answers and exit status, and nothing written anywhere:
// not in its folder, not in the home folder, no single-instance lock.
TEST_P(CommandLineRun, AnswersAndWritesNothing)
{
    const CommandCase& c = GetParam();
    QTemporaryDir tmp;
    const QString app = tmp.filePath("app"), home = tmp.filePath("home"),
                  runtime = tmp.filePath("run");
    for (const QString& dir : {app, home, runtime})
        ASSERT_TRUE(QDir().mkpath(dir));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", home);
    env.insert("TESSA_HOME", app);
    env.insert("XDG_RUNTIME_DIR", runtime);
    // Without a display: no DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM,
    // as on a console or over ssh, where Qt's default would abort.
    if (c.display)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS"));
    QProcess tessa;
    tessa.setProcessEnvironment(env);
    tessa.start(QStringLiteral(TESSA_BINARY), c.arguments);
    ASSERT_TRUE(tessa.waitForFinished(15000));
    const QByteArray out = tessa.readAllStandardOutput();
    const QByteArray err = tessa.readAllStandardError();
    EXPECT_EQ(tessa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessa.exitCode(), c.exitCode) << err.toStdString();
    if (c.out) {
        EXPECT_EQ(out, QByteArray(c.out));
    }
    EXPECT_TRUE(out.startsWith(c.outStart)) << out.toStdString();
    EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
    EXPECT_EQ(contents(tmp.path()), QStringList({app, home, runtime}));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineRun,
    ::testing::Values(
        CommandCase{"Version", {"--version"}, 0, "tessa 1.0.0\n", "", "", false},
        CommandCase{"Help", {"--help"}, 0, nullptr, "Usage: tessa ", "", false},
        CommandCase{"ShortHelp", {"-h"}, 0, nullptr, "Usage: tessa ", "", false},
        CommandCase{"UnknownOption",
                    {"--bogus"},
                    2,
                    "",
                    "",
                    "tessa: Unknown option 'bogus'.\nTry 'tessa --help' for more information.\n",
                    false},
        CommandCase{"Argument", {"peers"}, 2, "", "", "unexpected argument 'peers'", false},
        CommandCase{"DialUpWithoutValue", {"--dialup"}, 2, "", "", "--dialup", false},
        CommandCase{"UnknownLine", {"--dialup=modem"}, 2, "", "", "\"modem\"", true},
        CommandCase{"MissingScript",
                    {"--dialup=sim:/nonexistent/line.sim"},
                    2,
                    "",
                    "",
                    "/nonexistent/line.sim",
                    true},
        CommandCase{"MissingScriptWithoutDisplay",
                    {"--dialup=sim:/nonexistent/line.sim"},
                    2,
                    "",
                    "",
                    "tessa: /nonexistent/line.sim: cannot read",
                    false},
        CommandCase{"DemoAndLine", {"--demo", "--dialup=pppd"}, 2, "", "", "--demo", true}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// --home names the application directory as TESSA_HOME does, and before it: the
// settings file is read and written there and nowhere else.
TEST(CommandLine, HomeOptionIsTheApplicationDirectory)
{
    QTemporaryDir tmp;
    const QString environmentHome = tmp.filePath("env");
    const QString optionHome = tmp.filePath("x=y/settings");
    ASSERT_TRUE(QDir().mkpath(environmentHome));
    ASSERT_TRUE(QDir().mkpath(optionHome));
    {
        QFile ini(optionHome + "/tsDef.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[CTIME]\r\nCount=41\r\n");
    }
    TessaProcess tessa(environmentHome, {"--home=" + optionHome});
    ASSERT_TRUE(tessa.waitUntilReady()) << tessa.stderrText().toStdString();
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    QFile ini(optionHome + "/tsDef.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("Count=41")) << text.toStdString();
    EXPECT_TRUE(text.contains("[DEF]")) << text.toStdString(); // written at the end
    EXPECT_FALSE(QFile::exists(environmentHome + "/tsDef.ini"));
}

} // namespace
