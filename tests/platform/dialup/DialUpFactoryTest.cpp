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

enum class Kind { Pppd, Nm, Auto, Script, Demo, Error };

struct Choice {
    const char* name;
    QStringList args; // after the program name; FILE and BAD stand for the test's scripts
    QString environment;
    Kind kind;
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
    QStringList args{QStringLiteral("tessa")};
    for (const QString& arg : GetParam().args)
        args << substitute(arg);
    const DialUpFactory::Result result =
        DialUpFactory::create(args, substitute(GetParam().environment), clock);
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
    ASSERT_NE(dynamic_cast<ScriptedDialUp*>(result.service.get()), nullptr);
    QStringList names;
    result.service->listEntries(names);
    EXPECT_EQ(names.value(0), GetParam().kind == Kind::Demo ? QStringLiteral("デモ回線")
                                                            : QStringLiteral("Script ISP"));
}

const QString kDemo = QStringLiteral("--demo");

INSTANTIATE_TEST_SUITE_P(
    Table, DialUpFactoryTest,
    ::testing::Values(
        Choice{"Default", {}, {}, Kind::Auto, ""},
        Choice{"OtherArgumentsIgnored",
               {QStringLiteral("-platform"), QStringLiteral("offscreen")},
               {},
               Kind::Auto,
               ""},
        Choice{"NmOption", {QStringLiteral("--dialup=nm")}, {}, Kind::Nm, ""},
        Choice{"NmEnvironment", {}, QStringLiteral("nm"), Kind::Nm, ""},
        Choice{"AutoOption",
               {QStringLiteral("--dialup=auto")},
               QStringLiteral("pppd"),
               Kind::Auto,
               ""},
        Choice{"AutoEnvironment", {}, QStringLiteral("auto"), Kind::Auto, ""},
        Choice{"WordsAreLowerCase", {QStringLiteral("--dialup=NM")}, {}, Kind::Error, "unknown"},
        Choice{"Demo", {kDemo}, {}, Kind::Demo, ""},
        Choice{"DemoOverEnvironment", {kDemo}, QStringLiteral("sim:FILE"), Kind::Demo, ""},
        Choice{"ScriptOption", {QStringLiteral("--dialup=sim:FILE")}, {}, Kind::Script, ""},
        Choice{"ScriptEnvironment", {}, QStringLiteral("sim:FILE"), Kind::Script, ""},
        Choice{"OptionOverEnvironment",
               {QStringLiteral("--dialup=pppd")},
               QStringLiteral("sim:BAD"),
               Kind::Pppd,
               ""},
        Choice{"PppdEnvironment", {}, QStringLiteral("pppd"), Kind::Pppd, ""},
        Choice{"ScriptWithError", {QStringLiteral("--dialup=sim:BAD")}, {}, Kind::Error, "BAD:2: "},
        Choice{"ScriptMissing",
               {QStringLiteral("--dialup=sim:FILE.none")},
               {},
               Kind::Error,
               "FILE.none: cannot read"},
        Choice{"EnvironmentScriptWithError", {}, QStringLiteral("sim:BAD"), Kind::Error, "BAD:2: "},
        Choice{
            "NoScriptName", {QStringLiteral("--dialup=sim:")}, {}, Kind::Error, "needs a script"},
        Choice{"UnknownLine",
               {QStringLiteral("--dialup=modem")},
               {},
               Kind::Error,
               "unknown choice \"modem\"; use auto, nm, pppd or sim:"},
        Choice{"UnknownEnvironment", {}, QStringLiteral("modem"), Kind::Error, "TESSA_DIALUP"},
        Choice{
            "OptionWithoutValue", {QStringLiteral("--dialup")}, {}, Kind::Error, "needs a value"},
        Choice{"DemoAndDialup",
               {kDemo, QStringLiteral("--dialup=pppd")},
               {},
               Kind::Error,
               "cannot be used together"}),
    [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

} // namespace
