/*
 * Tests DialUpFactory::create, which picks a dial-up service from an optional command-line choice
 * and an environment word, or says why it cannot. Each case names the service type it expects,
 * checked by dynamic_cast, or a part of the error text. Scripted services are also checked by the
 * first entry they list.
 */
#include "platform/dialup/DialUpFactory.h"
#include "fakes/FakeClock.h"
#include "platform/dialup/CombinedDialUp.h"
#include "platform/dialup/ScriptedDialUp.h"
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "platform/dialup/pppd/PppdDialUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Outcome of a case: one of three service types, a scripted service from the demo or from a file,
// or an error with no service.
enum class Kind { Pppd, Nm, Auto, Script, Demo, Error };
using Line = DialUpChoice::Kind;

struct Choice {
    const char* name;
    std::optional<DialUpChoice> chosen; // the command line's; FILE and BAD stand for
    QString environment;                // the test's scripts, here and in the word
    Kind kind;
    // Text the error must contain; left empty unless kind is Error.
    const char* errorPart;
};

class DialUpFactoryTest : public ::testing::TestWithParam<Choice> {
protected:
    void SetUp() override
    {
        writeFile(good, "entry Script ISP\nat 1 8192 Script ISP\n");
        writeFile(bad, "entry A\nat soon 8192 A\n");
    }
    static void writeFile(const QString& path, const char* text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Puts the real paths of the two scripts in place of FILE and BAD, in option paths,
    // environment words and error texts alike.
    QString substitute(QString text) const
    {
        return text.replace(QStringLiteral("FILE"), good).replace(QStringLiteral("BAD"), bad);
    }

    QTemporaryDir dir;
    QString good = dir.filePath(QStringLiteral("good.txt"));
    QString bad = dir.filePath(QStringLiteral("bad.txt"));
    FakeClock clock;
};

TEST_P(DialUpFactoryTest, ChoosesTheLine)
{
    // A copy, so that FILE or BAD in its scriptPath can be replaced.
    std::optional<DialUpChoice> chosen = GetParam().chosen;
    if (chosen)
        chosen->scriptPath = substitute(chosen->scriptPath);
    const DialUpFactory::Result result =
        DialUpFactory::create(chosen, substitute(GetParam().environment), clock);
    if (GetParam().kind == Kind::Error) {
        EXPECT_EQ(result.service, nullptr);
        EXPECT_TRUE(result.error.contains(substitute(QString::fromUtf8(GetParam().errorPart))))
            << result.error.toStdString();
        return;
    }
    ASSERT_NE(result.service, nullptr) << result.error.toStdString();
    EXPECT_TRUE(result.error.isEmpty());
    if (GetParam().kind == Kind::Pppd) {
        EXPECT_NE(dynamic_cast<PppdDialUp*>(result.service.get()), nullptr);
        return;
    }
    if (GetParam().kind == Kind::Nm) {
        EXPECT_NE(dynamic_cast<NetworkManagerDialUp*>(result.service.get()), nullptr);
        return;
    }
    if (GetParam().kind == Kind::Auto) {
        EXPECT_NE(dynamic_cast<CombinedDialUp*>(result.service.get()), nullptr);
        return;
    }
    // Script and Demo both give a ScriptedDialUp; only the first listed entry tells them apart.
    ASSERT_NE(dynamic_cast<ScriptedDialUp*>(result.service.get()), nullptr);
    QStringList names;
    result.service->listEntries(names);
    EXPECT_EQ(names.value(0), GetParam().kind == Kind::Demo ? QStringLiteral("デモ回線")
                                                            : QStringLiteral("Script ISP"));
}

const DialUpChoice kDemo{Line::Demo, {}};

// Traces: a command-line choice beats the environment, as Pppd over sim:BAD and Demo over sim:FILE
// show. With neither given, the combined service is used. Words must be lower case, so NM is
// unknown, and sim: needs a path. Script errors carry the path and line.
INSTANTIATE_TEST_SUITE_P(
    Table, DialUpFactoryTest,
    ::testing::Values(
        Choice{"Default", std::nullopt, {}, Kind::Auto, ""},
        Choice{"NmOption", DialUpChoice{Line::Nm, {}}, {}, Kind::Nm, ""},
        Choice{"NmEnvironment", std::nullopt, QStringLiteral("nm"), Kind::Nm, ""},
        Choice{"AutoOption", DialUpChoice{Line::Auto, {}}, QStringLiteral("pppd"), Kind::Auto, ""},
        Choice{"AutoEnvironment", std::nullopt, QStringLiteral("auto"), Kind::Auto, ""},
        Choice{"WordsAreLowerCase", std::nullopt, QStringLiteral("NM"), Kind::Error, "unknown"},
        Choice{"Demo", kDemo, {}, Kind::Demo, ""},
        Choice{"DemoOverEnvironment", kDemo, QStringLiteral("sim:FILE"), Kind::Demo, ""},
        Choice{"ScriptOption", DialUpChoice{Line::Sim, "FILE"}, {}, Kind::Script, ""},
        Choice{"ScriptEnvironment", std::nullopt, QStringLiteral("sim:FILE"), Kind::Script, ""},
        Choice{"OptionOverEnvironment", DialUpChoice{Line::Pppd, {}}, QStringLiteral("sim:BAD"),
               Kind::Pppd, ""},
        Choice{"PppdEnvironment", std::nullopt, QStringLiteral("pppd"), Kind::Pppd, ""},
        Choice{"ScriptWithError", DialUpChoice{Line::Sim, "BAD"}, {}, Kind::Error, "BAD:2: "},
        Choice{"ScriptMissing",
               DialUpChoice{Line::Sim, "FILE.none"},
               {},
               Kind::Error,
               "FILE.none: cannot read"},
        Choice{"EnvironmentScriptWithError", std::nullopt, QStringLiteral("sim:BAD"), Kind::Error,
               "BAD:2: "},
        Choice{"NoScriptName", std::nullopt, QStringLiteral("sim:"), Kind::Error,
               "TESSA_DIALUP: sim: needs a script file"},
        Choice{"UnknownEnvironment", std::nullopt, QStringLiteral("modem"), Kind::Error,
               "TESSA_DIALUP: unknown choice \"modem\"; use auto, nm, pppd or sim:"}),
    [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

} // namespace
