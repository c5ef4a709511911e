// Two entries on two plans, moving bytes on the scripted line, checked
// through `tessa --status --json` field by field.
#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/WaitUntil.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

QJsonObject planNamed(const QJsonObject& status, const QString& name)
{
    for (const QJsonValue& p : status.value("plans").toArray()) {
        if (p.toObject().value("name").toString() == name)
            return p.toObject();
    }
    return {};
}

} // namespace

// "ポケット" (plan 1, 10 MB) is entry A's, as every entry not named is;
// "スマホ" (plan 2, 20 MB and 1 MB bought) is entry B's. A moves 3 MB down
// and 1 MB up and ends; B then moves 5 MB and 2 MB and stays connected.
// The counters stand still before and after each jump, so the ticks read
// them exactly.
TEST(Plans, TwoEntriesOnTwoPlansEachCountAgainstTheirOwn)
{
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"),
                    "[DEF]\r\nSplash=True\r\n"
                    "[CVPLAN]\r\nAllowMB=10\r\nName=ポケット\r\n"
                    "[CVPLAN2]\r\nAllowMB=20\r\nName=スマホ\r\nBought=1000000:100\r\n"
                    "[CVPLANS]\r\nEntries=B:2\r\nOrder=1;2\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\n"
                                               "entry B\n"
                                               "at 1 8192 A rx=0 tx=0\n"
                                               "at 3 8192 A rx=0 tx=0\n"
                                               "at 4 8192 A rx=3000000 tx=1000000\n"
                                               "at 7 gone A\n"
                                               "at 9 8192 B rx=0 tx=0\n"
                                               "at 11 8192 B rx=0 tx=0\n"
                                               "at 12 8192 B rx=5000000 tx=2000000\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitUntilReady());
    QJsonObject status;
    const bool counted = waitUntil(
        [&] {
            status = tessa.status();
            return status.value("entry").toString() == "B" &&
                   status.value("connection").toObject().value("received_bytes").toInteger() ==
                       5000000;
        },
        30000, 100);
    ASSERT_TRUE(counted) << QJsonDocument(status).toJson().constData();

    const QDate today = QDate::currentDate();
    const qint64 daysLeft = today.daysInMonth() - today.day() + 1;
    struct Expected {
        QString name;
        qint64 used, allowance, bought, left;
    };
    const Expected expected[] = {
        {QStringLiteral("ポケット"), 4000000, 10000000, 0, 6000000},
        {QStringLiteral("スマホ"), 7000000, 21000000, 1000000, 14000000},
    };
    ASSERT_EQ(status.value("plans").toArray().size(), 2);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        const QJsonObject plan = planNamed(status, e.name);
        ASSERT_FALSE(plan.isEmpty());
        EXPECT_EQ(plan.value("shape").toString(), "monthly");
        EXPECT_EQ(plan.value("used_bytes").toInteger(), e.used);
        EXPECT_EQ(plan.value("allowance_bytes").toInteger(), e.allowance);
        EXPECT_EQ(plan.value("carried_bytes").toInteger(), 0);
        EXPECT_EQ(plan.value("bought_bytes").toInteger(), e.bought);
        EXPECT_EQ(plan.value("left_bytes").toInteger(), e.left);
        EXPECT_EQ(plan.value("left_per_day_bytes").toInteger(), e.left / daysLeft);
        EXPECT_TRUE(plan.value("window").isNull());
        EXPECT_TRUE(plan.value("prepaid_end").isNull());
        EXPECT_FALSE(plan.value("outside").toBool());
    }
    // The fields of before stay the first plan's, though B's connection runs.
    EXPECT_EQ(status.value("allowance_bytes").toInteger(), 10000000);
    EXPECT_EQ(status.value("allowance_left_bytes").toInteger(), 6000000);
    const QJsonObject month = status.value("month").toObject();
    EXPECT_EQ(month.value("received_bytes").toInteger(), 3000000);
    EXPECT_EQ(month.value("sent_bytes").toInteger(), 1000000);

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    // Each plan's day in the days file: A's 4 MB and B's 7 MB, the running
    // connection's bytes kept for its plan.
    const QByteArray days = E2eFiles::read(home.filePath("PlanDays.csv"));
    const QByteArray date = today.toString("yyyy/MM/dd").toLatin1();
    EXPECT_TRUE(days.contains("1," + date + ",4000000")) << days.constData();
    EXPECT_TRUE(days.contains("2," + date + ",7000000")) << days.constData();
}

// A prepaid plan whose last day is today and a rolling limit of 10 MB a day,
// crossed at midnight under a faked clock that starts at 23:59:20. The line
// moves 3 MB at 4 s, before midnight, and 2 MB at 46 s, after it.
TEST(Plans, APrepaidEndAndARollingDayAreCrossedAtMidnight)
{
    REQUIRE_TOOLS({RequiredTools::kFakeTime});
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"),
                    "[DEF]\r\nSplash=True\r\n"
                    "[CVPLAN]\r\nAllowMB=100\r\nName=SIM\r\nShape=1\r\nStart=2026/12/01\r\n"
                    "EndMode=1\r\nUntil=2026/12/12\r\n"
                    "RollBytes=10000000\r\nRollDays=1\r\nRollToday=True\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\n"
                                               "at 1 8192 A rx=0 tx=0\n"
                                               "at 3 8192 A rx=0 tx=0\n"
                                               "at 4 8192 A rx=3000000 tx=0\n"
                                               "at 45 8192 A rx=3000000 tx=0\n"
                                               "at 46 8192 A rx=5000000 tx=0\n");
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"LD_PRELOAD=" + RequiredTools::kFakeTime, "FAKETIME=@2026-12-12 23:59:20",
                        "FAKETIME_NO_CACHE=1"});
    ASSERT_TRUE(tessa.waitUntilReady());
    const auto received = [&tessa](QJsonObject& status, qint64 bytes) {
        return waitUntil(
            [&] {
                status = tessa.status();
                return status.value("connection").toObject().value("received_bytes").toInteger() ==
                       bytes;
            },
            60000, 100);
    };

    QJsonObject status;
    ASSERT_TRUE(received(status, 3000000)) << QJsonDocument(status).toJson().constData();
    QJsonObject plan = planNamed(status, QStringLiteral("SIM"));
    EXPECT_EQ(plan.value("shape").toString(), "prepaid");
    EXPECT_TRUE(plan.value("prepaid_end").toString().startsWith("2026-12-12"))
        << plan.value("prepaid_end").toString().toStdString();
    EXPECT_FALSE(plan.value("outside").toBool());
    EXPECT_EQ(plan.value("used_bytes").toInteger(), 3000000);
    QJsonObject window = plan.value("window").toObject();
    EXPECT_EQ(window.value("limit_bytes").toInteger(), 10000000);
    EXPECT_EQ(window.value("used_bytes").toInteger(), 3000000);
    EXPECT_EQ(window.value("eases").toString(), "2026-12-13T00:00:00");
    EXPECT_EQ(window.value("frees_bytes").toInteger(), 3000000);

    ASSERT_TRUE(received(status, 5000000)) << QJsonDocument(status).toJson().constData();
    plan = planNamed(status, QStringLiteral("SIM"));
    EXPECT_TRUE(plan.value("outside").toBool()) << "past the prepaid plan's last day";
    window = plan.value("window").toObject();
    EXPECT_EQ(window.value("used_bytes").toInteger(), 2000000) << "yesterday left the window";
    EXPECT_EQ(window.value("eases").toString(), "2026-12-14T00:00:00");

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    const QByteArray days = E2eFiles::read(home.filePath("PlanDays.csv"));
    EXPECT_TRUE(days.contains("1,2026/12/12,3000000\n")) << days.constData();
    EXPECT_TRUE(days.contains("1,2026/12/13,2000000\n")) << days.constData();
}
