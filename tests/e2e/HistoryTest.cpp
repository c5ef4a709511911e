#include "support/E2eFiles.h"
#include "support/RequiredTools.h"
#include "support/TessaProcess.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <map>

namespace {

QByteArray fixture(const char* name)
{
    return E2eFiles::read(QStringLiteral(TESSA_HISTORY_DATA "/") + QString::fromLatin1(name));
}

// Every file under the folder (but the test's machine folder) with its bytes.
std::map<QString, QByteArray> filesIn(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("/.machine/")))
            files[path] = E2eFiles::read(path);
    }
    return files;
}

// Runs tessa once with the arguments and waits for its end.
struct OneRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

OneRun runOnce(const QString& home, const QStringList& args, const QStringList& env = {})
{
    TessaProcess tessa(home, args, env);
    OneRun r;
    if (!tessa.waitForExit(15000))
        return r;
    r.status = tessa.exitCode();
    r.out = tessa.stdoutText();
    r.err = tessa.stderrText();
    return r;
}

} // namespace

// No display, no lock, no write: the history of a folder printed as JSON.
TEST(History, JsonWithoutADisplayWritesNothing)
{
    QTemporaryDir home;
    E2eFiles::write(home.filePath("MnLog.ini"), fixture("MnLog-cp932.ini"));
    E2eFiles::write(home.filePath("MyLog.log"), fixture("MyLog-broken.log"));
    E2eFiles::write(home.filePath("MyLog.csv"), fixture("MyLog.csv"));
    const auto before = filesIn(home.path());
    // A program that wanted the display would end here: xcb without one.
    const QStringList env{"TESSA_CODEPAGE=CP932", "QT_QPA_PLATFORM=xcb",
                          "DISPLAY=", "WAYLAND_DISPLAY="};

    const OneRun months = runOnce(home.path(), {"--history", "--json"}, env);
    ASSERT_EQ(months.status, 0) << months.err.constData();
    const QByteArray thisMonth = QDate::currentDate().toString("yyyy-MM").toLatin1();
    EXPECT_EQ(months.out,
              "{\"months\":["
              "{\"month\":\"1999-12\",\"in_progress\":false,\"seconds\":45296,\"count\":7,"
              "\"telephone_yen\":1230,\"provider_yen\":2000,\"provider_with_base_yen\":3800,"
              "\"received_bytes\":null,\"sent_bytes\":null,\"volume_yen\":null},"
              "{\"month\":\"2000-01\",\"in_progress\":false,\"seconds\":360001,\"count\":null,"
              "\"telephone_yen\":560,\"provider_yen\":null,\"provider_with_base_yen\":null,"
              "\"received_bytes\":123456789,\"sent_bytes\":9876543,\"volume_yen\":null},"
              "{\"month\":\"2000-02\",\"in_progress\":false,\"seconds\":null,\"count\":null,"
              "\"telephone_yen\":null,\"provider_yen\":800,\"provider_with_base_yen\":2600,"
              "\"received_bytes\":null,\"sent_bytes\":null,\"volume_yen\":null},"
              "{\"month\":\"" +
                  thisMonth +
                  "\",\"in_progress\":true,\"seconds\":0,\"count\":0,"
                  "\"telephone_yen\":0,\"provider_yen\":0,\"provider_with_base_yen\":1800,"
                  "\"received_bytes\":null,\"sent_bytes\":null,\"volume_yen\":null}]}\n");
    EXPECT_TRUE(months.err.contains("MnLog.ini: 読めない値 2 個を飛ばしました"))
        << months.err.constData();

    const OneRun connections = runOnce(home.path(), {"--history", "--json", "--connections"}, env);
    ASSERT_EQ(connections.status, 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(connections.out).object().value("connections").toArray();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[0].toObject().value("entry").isNull()); // a line of the log
    EXPECT_EQ(rows[3].toObject().value("entry").toString(), QStringLiteral("会社, 本社"));
    EXPECT_EQ(rows[5].toObject().value("entry").toString(), QStringLiteral("二行の\r\n名前"));

    // --home names the folder in place of TESSA_HOME.
    QTemporaryDir elsewhere;
    const OneRun named =
        runOnce(elsewhere.path(), {"--history", "--json", "--home=" + home.path()}, env);
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, months.out);

    EXPECT_EQ(runOnce(home.path(), {"--history", "--status"}, env).status, 2);
    EXPECT_EQ(runOnce(home.path(), {"--history", "--csv", "--json"}, env).status, 2);
    EXPECT_EQ(filesIn(home.path()), before); // no lock, no settings, nothing changed

    // A home that does not exist is said so, and not made.
    const QString nowhere = home.filePath("nowhere");
    const OneRun none = runOnce(home.path(), {"--history", "--csv", "--home=" + nowhere}, env);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "tessa: the folder " + QFile::encodeName(nowhere) + "/ does not exist\n");
    EXPECT_FALSE(QFileInfo::exists(nowhere + "/tsDef.ini"));
    EXPECT_FALSE(QFileInfo::exists(nowhere + "/.tessa.lock"));
}

// The live state of a Tessa on a scripted line, field by field.
TEST(History, StatusJsonOfARunningTessaWhileConnected)
{
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"), "[DEF]\r\nSplash=True\r\n"
                                                "[CPRB]\r\nMode=3\r\nAddMin=3\r\nAddCost=20\r\n"
                                                "[CVPLAN]\r\nAllowMB=10\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry 回線A\n"
                                               "at 1 8192 回線A rx=0 tx=0\n"
                                               "at 3 8192 回線A rx=0 tx=0\n"
                                               "at 4 8192 回線A rx=3000000 tx=1000000\n");
    EXPECT_EQ(runOnce(home.path(), {"--status", "--json"}).status, 3) << "nothing runs yet";

    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")});
    ASSERT_TRUE(tessa.waitUntilReady());
    // Connected from 1 s on, the counters at 0 until 3 s; they stop growing at 4 s.
    OneRun r;
    const auto counted = [&] {
        r = runOnce(home.path(), {"--status", "--json"});
        return r.status != 0 || QJsonDocument::fromJson(r.out)
                                        .object()
                                        .value("connection")
                                        .toObject()
                                        .value("received_bytes")
                                        .toInteger() == 3000000;
    };
    waitUntil(counted, 15000, 100);
    ASSERT_EQ(r.status, 0) << r.err.constData();
    ASSERT_TRUE(r.out.endsWith('\n'));
    ASSERT_EQ(r.out.count('\n'), 1) << "one object on one line";
    const QJsonObject status = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(status.value("entry").toString(), QStringLiteral("回線A"));
    EXPECT_EQ(status.value("state").toString(), "connected");
    const QJsonObject now = status.value("connection").toObject();
    EXPECT_GE(now.value("seconds").toInteger(), 1);
    EXPECT_LE(now.value("seconds").toInteger(), 15);
    EXPECT_EQ(now.value("telephone_yen").toInteger(), 10); // the first unit, at once
    EXPECT_EQ(now.value("provider_yen").toInteger(), 20);  // metered: the first unit
    EXPECT_EQ(now.value("received_bytes").toInteger(), 3000000);
    EXPECT_EQ(now.value("sent_bytes").toInteger(), 1000000);
    const QJsonObject month = status.value("month").toObject();
    EXPECT_EQ(month.value("month").toString(), QDate::currentDate().toString("yyyy-MM"));
    EXPECT_EQ(month.value("seconds").toInteger(), 0); // no connection has finished
    EXPECT_EQ(month.value("count").toInteger(), 0);   // as the seconds: finished connections
    EXPECT_EQ(month.value("telephone_yen").toInteger(), 0);
    EXPECT_EQ(month.value("provider_yen").toInteger(), 0);
    EXPECT_EQ(month.value("provider_with_base_yen").toInteger(), 1800); // the default base fee
    EXPECT_EQ(month.value("received_bytes").toInteger(), 3000000);
    EXPECT_EQ(month.value("sent_bytes").toInteger(), 1000000);
    EXPECT_EQ(month.value("volume_yen").toInteger(), 0); // the speed is cut past the allowance
    EXPECT_EQ(status.value("allowance_bytes").toInteger(), 10000000);
    EXPECT_EQ(status.value("allowance_left_bytes").toInteger(), 6000000);
    // The volume month ends with the calendar month: today and the days after it.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(status.value("allowance_left_per_day_bytes").toInteger(),
              6000000 / (today.daysInMonth() - today.day() + 1));
    // The one plan, as the fields above tell it: 4 MB of 10 MB, 6 MB left.
    const QJsonArray plans = status.value("plans").toArray();
    ASSERT_EQ(plans.size(), 1);
    const QJsonObject plan = plans[0].toObject();
    EXPECT_EQ(plan.value("name").toString(), QStringLiteral("プラン1"));
    EXPECT_EQ(plan.value("shape").toString(), "monthly");
    EXPECT_EQ(plan.value("used_bytes").toInteger(), 4000000);
    EXPECT_EQ(plan.value("allowance_bytes").toInteger(), 10000000);
    EXPECT_EQ(plan.value("carried_bytes").toInteger(), 0);
    EXPECT_EQ(plan.value("bought_bytes").toInteger(), 0);
    EXPECT_EQ(plan.value("left_bytes").toInteger(), 6000000);
    EXPECT_EQ(plan.value("left_per_day_bytes").toInteger(),
              status.value("allowance_left_per_day_bytes").toInteger());
    EXPECT_TRUE(plan.value("window").isNull());
    EXPECT_TRUE(plan.value("prepaid_end").isNull());
    EXPECT_FALSE(plan.value("outside").toBool());
    EXPECT_EQ(plan.size(), 11) << "no field beyond the documented ones";
    EXPECT_EQ(status.size(), 9) << "no field beyond the documented ones";
    EXPECT_EQ(month.size(), 9) << "no field beyond the documented ones";
    EXPECT_EQ(status.value("home").toString(), home.path() + u'/');

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
}

// The menu of the view opens the history window; the watching goes on.
TEST(History, TheMenuOpensTheWindow)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    E2eFiles::write(home.filePath("tsDef.ini"), "[DEF]\r\nSplash=True\r\n");
    E2eFiles::write(home.filePath("line.txt"), "entry A\n");
    E2eFiles::write(home.filePath("MyLog.csv"), fixture("MyLog.csv"));
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    const QString view = xdo.waitForWindow({"--class", "tessa"});
    ASSERT_FALSE(view.isEmpty());
    // 履歴表示 is fifth from the bottom of the view's menu.
    ASSERT_TRUE(xdo.chooseFromMenu(view, 170, 48, {"Up", "Up", "Up", "Up", "Up", "Return"}));
    const QString window = xdo.waitForWindow({"--name", "^履歴$"});
    ASSERT_FALSE(window.isEmpty()) << "the history window did not open";
    EXPECT_GE(xdo.size(window).width(), 600);
    ASSERT_TRUE(xdo.keys(window, {"Escape"}));
    EXPECT_TRUE(xdo.waitUntilGone(window));
    ASSERT_EQ(runOnce(home.path(), {"--status"}).status, 0) << "the watching goes on";
    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
}

namespace {

// The months of `tessa --history --json` by their names; a month listed twice
// fails the test.
std::map<QString, QJsonObject> monthsByName(const QByteArray& json)
{
    std::map<QString, QJsonObject> months;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).object().value("months").toArray()) {
        const QString name = v.toObject().value("month").toString();
        EXPECT_TRUE(months.emplace(name, v.toObject()).second)
            << "listed twice: " << name.toStdString();
    }
    return months;
}

} // namespace

// One figure everywhere: with a base fee, a volume month closing on the 20th
// and a month-end closing at the start, the month in progress of `--status`
// and of `--history` agree field by field, idle and during a connection, and
// the closed months hold what the closings wrote.
TEST(History, TheStatusAndTheHistoryShowOneFigure)
{
    REQUIRE_TOOLS({RequiredTools::kXvfb, RequiredTools::kXdotool, RequiredTools::kFakeTime});
    VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    QTemporaryDir home;
    // Last run on Nov 30 (the month-end closings are due), the volume last
    // checked on Nov 15 (its month Oct 21 - Nov 20 closes too, under 2026-10).
    E2eFiles::write(home.filePath("tsDef.ini"),
                    "[DEF]\r\nSplash=True\r\n[FOPT]\r\nMnthLog=True\r\nLog=True\r\n"
                    "[CLOG]\r\nODate=2026/11/30\r\n"
                    "[CTIME]\r\nCount=3\r\nSum=1900/01/01 01:00:00\r\n[CTEL]\r\nSum=250\r\n"
                    "[CPRB]\r\nMode=3\r\nAddMin=3\r\nAddCost=20\r\nBase=1800\r\nSum=750\r\n"
                    "[CVOL]\r\nCloseBL=False\r\nCloseDay=21\r\nODate=2026/11/15\r\n"
                    "Since=2026/10/21\r\nRecvMonth=700000000\r\nSentMonth=50000000\r\n"
                    "[CVPLAN]\r\nAllowMB=1000\r\nOver=1\r\nBlockMB=100\r\nBlockYen=300\r\n");
    E2eFiles::write(home.filePath("MnLog.ini"), "[202609]\r\n受信バイト数=1300000000\r\n"
                                                "送信バイト数=0\r\n通信量料金=900\r\n");
    // The first connection comes after the closing questions have been answered.
    E2eFiles::write(home.filePath("line.txt"), "entry A\n"
                                               "at 15 8192 A rx=0 tx=0\n"
                                               "at 17 8192 A rx=3000000 tx=1000000\n"
                                               "at 19 gone A\n"
                                               "at 30 8192 A rx=0 tx=0\n"
                                               "at 31 8192 A rx=2000000 tx=500000\n");
    const QStringList clock{"LD_PRELOAD=" + RequiredTools::kFakeTime,
                            "FAKETIME=@2026-12-13 10:00:00", "FAKETIME_NO_CACHE=1"};
    TessaProcess tessa(home.path(), {"--dialup=sim:" + home.filePath("line.txt")},
                       QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()} + clock);
    ASSERT_TRUE(tessa.waitUntilReady());
    const XdoTool xdo(display.name());
    ASSERT_TRUE(xdo.answer("Tessa", "Return")) << "no telephone closing question";
    ASSERT_TRUE(xdo.answer("Tessa", "Return")) << "no provider closing question";

    // Both read at one moment: the month's figures stand still between connections
    // and, during one, but for the bytes that the script holds still too.
    const auto bothAt = [&](const char* state, QJsonObject& status,
                            std::map<QString, QJsonObject>& months) {
        OneRun s;
        OneRun h;
        const bool reached = waitUntil(
            [&] {
                s = runOnce(home.path(), {"--status", "--json"}, clock);
                const QJsonObject o = QJsonDocument::fromJson(s.out).object();
                if (o.value("state").toString() != QLatin1String(state) ||
                    o.value("month").toObject().value("count").toInteger() != 1)
                    return false;
                // The history is read between two equal answers of the status,
                // so no tick moved a figure meanwhile.
                h = runOnce(home.path(), {"--history", "--json"}, clock);
                return runOnce(home.path(), {"--status", "--json"}, clock).out == s.out;
            },
            30000, 200);
        EXPECT_TRUE(reached) << state << ": " << s.out.constData() << s.err.constData();
        EXPECT_EQ(h.status, 0) << h.err.constData();
        status = QJsonDocument::fromJson(s.out).object();
        months = monthsByName(h.out);
    };

    for (const char* state : {"disconnected", "connected"}) {
        SCOPED_TRACE(state);
        QJsonObject status;
        std::map<QString, QJsonObject> months;
        bothAt(state, status, months);
        const QJsonObject month = status.value("month").toObject();
        EXPECT_EQ(month.value("month").toString(), "2026-12");
        ASSERT_EQ(months.size(), 4u);
        ASSERT_TRUE(months.count("2026-12"));
        const QJsonObject now = months.at("2026-12");
        EXPECT_TRUE(now.value("in_progress").toBool());
        for (const char* field :
             {"seconds", "count", "telephone_yen", "provider_yen", "provider_with_base_yen",
              "received_bytes", "sent_bytes", "volume_yen"})
            EXPECT_EQ(now.value(field), month.value(field)) << field;
        EXPECT_EQ(month.value("count").toInteger(), 1) << "finished connections only";
        EXPECT_EQ(month.value("provider_with_base_yen").toInteger(),
                  month.value("provider_yen").toInteger() + 1800);

        // The closings at the start: November's totals, the volume month's charge.
        const QJsonObject november = months.at("2026-11");
        EXPECT_FALSE(november.value("in_progress").toBool());
        EXPECT_EQ(november.value("count").toInteger(), 3);
        EXPECT_EQ(november.value("provider_yen").toInteger(), 750);
        EXPECT_EQ(november.value("provider_with_base_yen").toInteger(), 2550);
        EXPECT_EQ(months.at("2026-10").value("received_bytes").toInteger(), 700000000);
        EXPECT_EQ(months.at("2026-10").value("volume_yen").toInteger(), 0);
        EXPECT_EQ(months.at("2026-09").value("volume_yen").toInteger(), 900);

        // The month's connections are those --connections lists.
        const OneRun c = runOnce(home.path(), {"--history", "--json", "--connections"}, clock);
        const QJsonArray rows =
            QJsonDocument::fromJson(c.out).object().value("connections").toArray();
        EXPECT_EQ(rows.size(), 1) << c.out.constData();
    }

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    // Saved at its end: the files alone give the same months, the month in
    // progress under the month of the last check.
    const OneRun saved = runOnce(home.path(), {"--history", "--json"}, clock);
    const std::map<QString, QJsonObject> after = monthsByName(saved.out);
    EXPECT_EQ(after.size(), 4u) << saved.out.constData();
    ASSERT_TRUE(after.count("2026-12")) << saved.out.constData();
    EXPECT_TRUE(after.at("2026-12").value("in_progress").toBool());
}
