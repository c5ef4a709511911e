#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/XdoTool.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

struct AlarmRun {
    const char* name;
    int action;    // DOpt of the volume plan
    bool question; // the pop-up is the dialog that can disconnect
    bool hungUp;   // the line ends long before the script ends it
};

class VolumeAlarm : public ::testing::TestWithParam<AlarmRun> {};

// A plan of 10 MB. On the scripted line the connection's counters reach
// 9 MB (80 % of the allowance at 8 MB) twenty seconds after the line starts,
// under a clock running twice as fast from noon on 12 December. The count
// starts at the first tick that sees the connection, so that tick must come
// before the jump even on a loaded machine, and the 100 % threshold must
// never be reached. The
// script itself would end the connection only after 200 seconds. The pop-up
// is answered with Enter: OK for a notice, "切断しない" (the default, which
// keeps the line) for the question.
TEST_P(VolumeAlarm, TheFirstThresholdActsOnceAsTheSettingsSay)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
    const AlarmRun& run = GetParam();
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    E2eFiles::write(ini, "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n[CVPLAN]\r\nAllowMB=10\r\n"
                         "DOpt=" +
                             QByteArray::number(run.action) + "\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\n"
                                               "at 1 8192 A rx=0 tx=0\n"
                                               "at 20 8192 A rx=4000000 tx=5000000\n"
                                               "at 200 gone A\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(),
                        "LD_PRELOAD=" + RequiredTools::kFakeTime,
                        "FAKETIME=@2026-12-12 12:00:00 x2", "FAKETIME_NO_CACHE=1"});
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    const QString popup = xdo.waitForWindow({"--name", "^Tessa$"}, 30000);
    ASSERT_FALSE(popup.isEmpty()) << "no volume alarm";
    // The question (InfoDialog2) is the taller of the two pop-ups.
    EXPECT_EQ(xdo.size(popup).height() > 105, run.question) << xdo.size(popup).height();
    ASSERT_TRUE(xdo.answer("Tessa", "Return", 0));
    if (run.hungUp) {
        ASSERT_TRUE(E2eFiles::waitForContent(home.filePath("MyLog.log"), 20000));
    }
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0) << tessa.stderrText().constData();

    // Raised in the volume month that began on the first (month-end closing).
    EXPECT_EQ(E2eFiles::saved(ini, "CVPLAN", "Raised1"), "2026/12/01");
    EXPECT_EQ(E2eFiles::saved(ini, "CVPLAN", "Raised2"), "");
    const QByteArray log = E2eFiles::read(home.filePath("MyLog.log"));
    if (run.hungUp) {
        // Ended by the alarm within the first minutes, not by the script.
        EXPECT_TRUE(log.contains("終了[ 2026/12/12 12:0")) << log.constData();
        const qsizetype at = log.indexOf("終了[ 2026/12/12 12:0");
        EXPECT_LT(log.mid(at + strlen("終了[ 2026/12/12 12:0"), 1), "3") << log.constData();
    } else {
        EXPECT_TRUE(log.isEmpty()) << "the line stays up: " << log.constData();
    }
}

INSTANTIATE_TEST_SUITE_P(Volume, VolumeAlarm,
                         ::testing::Values(AlarmRun{"NoticeOnly", 0, false, false},
                                           AlarmRun{"Question", 1, true, false},
                                           AlarmRun{"ForcedDisconnect", 2, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
