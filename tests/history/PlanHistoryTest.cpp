#include "HistoryFixture.h"
#include "fakes/FakeInstanceChannel.h"
#include "history/HistoryCommand.h"
#include "history/HistoryData.h"
#include "history/MonthlyHistoryFile.h"
#include "history/ThisMonth.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

struct Ran {
    int status = 0;
    QByteArray out;
    std::string err;
};

// The files of a folder and their bytes.
std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();) {
        QFile f(it.next());
        files[it.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return files;
}

// --history --json of a copy of the fixture folder "plans" (two plans: the
// first named "ポケットWi-Fi", id 3 "スマホ" with the entries スマホUSB and
// スマホWi-Fi, ホテル on none); the copy must be left as it was.
Ran historyOfPlan(bool connections, const QString& plan)
{
    QTemporaryDir tmp;
    const QDir from(HistoryFixture::path("plans"));
    for (const QString& name : from.entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(from.filePath(name), QDir(tmp.path()).filePath(name)));
    const std::map<QString, QByteArray> before = filesOf(tmp.path());
    FakeInstanceChannel channel;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Ran r;
    r.status = HistoryCommand::history(HistoryCommand::Format::Json, connections, tmp.path() + u'/',
                                       channel, plan);
    r.out = QByteArray::fromStdString(testing::internal::GetCapturedStdout());
    r.err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(filesOf(tmp.path()), before) << "--history wrote in its folder";
    return r;
}

QJsonArray arrayOf(const QByteArray& out, const char* name)
{
    return QJsonDocument::fromJson(out).object().value(QLatin1String(name)).toArray();
}

// "month received sent yen" with "-" for an unknown figure.
QString volumeRow(const QJsonObject& m)
{
    const auto figure = [&m](const char* key) {
        const QJsonValue v = m.value(QLatin1String(key));
        return v.isNull() ? QStringLiteral("-") : QString::number(v.toInteger());
    };
    return QStringList{m.value(QStringLiteral("month")).toString(), figure("received_bytes"),
                       figure("sent_bytes"), figure("volume_yen")}
        .join(u' ');
}

DateTime at(int y, int mo, int d)
{
    return DateTime::fromCivil(y, mo, d, 0, 0, 0);
}

} // namespace

// The months' volume is the plan's as its closing wrote it (the first plan
// under the keys of before, plan 3 under the same keys with a 3), the month
// in progress the plan's running month of the settings; time and count stay
// every connection's. The connections are those whose entry draws from the
// plan now; one not listed draws from the first plan. Computed by hand from
// the fixture files.
TEST(HistoryByPlan, MonthsAndConnectionsOfEachPlan)
{
    const QStringList everyMonth{"2026-10 100 10 0", "2026-11 300 30 -", "2026-12 1000 200 -"};
    const QStringList smartphoneMonths{"2026-10 - - -", "2026-11 4000 400 980",
                                       "2026-12 5000 700 -"};
    const QStringList every{"ポケット", "スマホUSB", "スマホWi-Fi", "ホテル", "新しい回線"};
    const QStringList first{"ポケット", "新しい回線"};
    const QStringList smartphone{"スマホUSB", "スマホWi-Fi"};
    const struct {
        const char* plan;
        QStringList months;
        QStringList entries;
    } cases[] = {
        {"", everyMonth, every},
        {"ポケットWi-Fi", everyMonth, first},
        {"1", everyMonth, first},
        {"スマホ", smartphoneMonths, smartphone},
        {"3", smartphoneMonths, smartphone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        const Ran months = historyOfPlan(false, QString::fromUtf8(c.plan));
        EXPECT_EQ(months.status, 0);
        EXPECT_EQ(months.err, "");
        QStringList rows;
        for (const QJsonValue& m : arrayOf(months.out, "months")) {
            rows << volumeRow(m.toObject());
            // The time is every connection's whatever the plan.
            if (m.toObject().value(QStringLiteral("month")).toString() == u"2026-11") {
                EXPECT_EQ(m.toObject().value(QStringLiteral("seconds")).toInteger(), 7200);
            }
        }
        EXPECT_EQ(rows, c.months);

        const Ran connections = historyOfPlan(true, QString::fromUtf8(c.plan));
        EXPECT_EQ(connections.status, 0);
        QStringList entries;
        for (const QJsonValue& r : arrayOf(connections.out, "connections"))
            entries << r.toObject().value(QStringLiteral("entry")).toString();
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(HistoryByPlan, APlanNoneHasIsOneLineAndAFailure)
{
    for (const bool connections : {false, true}) {
        const Ran r = historyOfPlan(connections, QStringLiteral("2"));
        EXPECT_EQ(r.status, HistoryCommand::kNoPlan);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tessa: no plan is named \"2\" (the plans: ポケットWi-Fi, スマホ)\n");
    }
}

// A later plan's keys carry its id from 2 to 8; anything else after the
// name is no key of the history's, and a damaged value is counted.
TEST(MonthlyHistoryFile, ReadsEachPlansVolumeKeys)
{
    const QByteArray file = QStringLiteral("[202611]\r\n受信バイト数=1\r\n受信バイト数2=20\r\n"
                                           "送信バイト数2=2\r\n通信量料金8=800\r\n"
                                           "受信バイト数9=9\r\n受信バイト数22=22\r\n"
                                           "送信バイト数5=x\r\nプラン名2=スマホ\r\n")
                                .toUtf8();
    const MonthlyHistoryFile::Result r = MonthlyHistoryFile::parse(file, Codepage("UTF-8"));
    ASSERT_EQ(r.months.size(), 1u);
    const MonthRecord& m = r.months[0];
    EXPECT_EQ(m.receivedBytes, 1u);
    EXPECT_EQ(m.sentBytes, std::nullopt);
    const std::map<std::int32_t, PlanVolume> later{
        {2, {20u, 2u, std::nullopt}},
        {5, {std::nullopt, std::nullopt, std::nullopt}},
        {8, {std::nullopt, std::nullopt, 800}},
    };
    EXPECT_EQ(m.laterPlans, later);
    EXPECT_EQ(r.oddValues, 1);
    EXPECT_EQ(planMonth(m, 2).receivedBytes, 20u);
    EXPECT_EQ(planMonth(m, 2).sentBytes, 2u);
    EXPECT_EQ(planMonth(m, 8).volumeYen, 800);
    EXPECT_EQ(planMonth(m, 3).receivedBytes, std::nullopt);
    EXPECT_EQ(planMonth(m, 1).receivedBytes, 1u);
}

// 今月's volume per day: the day file's bytes from its first day on (a day it
// lacks had none), the records' before it; of the plan shown, or every plan
// summed. Month of December, day 1 to 31, today the 10th.
TEST(ThisMonth, TheVolumeBarsComeFromTheDayFileWhereItHasDays)
{
    HistorySettings s;
    s.now = DateTime::fromCivil(2026, 12, 10, 12, 0, 0);
    s.plans.plans.push_back(Plan{});
    s.plans.plans[1].id = 3;
    s.plans.entryPlan.insert(QStringLiteral("スマホ"), 1);
    HistoryData d;
    const auto record = [](DateTime start, const char* entry, std::uint64_t received) {
        ConnectionRecord c;
        c.start = start.addSeconds(8 * 3600);
        c.end = c.start.addSeconds(60);
        c.seconds = 60;
        c.entry = QString::fromUtf8(entry);
        c.receivedBytes = received;
        c.sentBytes = 0;
        return c;
    };
    d.connections = {record(at(2026, 12, 1), "家", 100), record(at(2026, 12, 2), "スマホ", 40),
                     record(at(2026, 12, 4), "家", 7), record(at(2026, 12, 5), "スマホ", 9)};
    // The file began on the 3rd, with plan 1's days; plan 3's from the 5th.
    d.planDays[0] = {{at(2026, 12, 3).dayNumber(), 1000}, {at(2026, 12, 5).dayNumber(), 500}};
    d.planDays[2] = {{at(2026, 12, 5).dayNumber(), 60}, {at(2026, 12, 6).dayNumber(), 70}};
    const struct {
        int index; // of the plan shown; -1: every plan
        std::vector<double> firstSixDays;
    } cases[] = {
        {-1, {100, 40, 1000, 0, 560, 70}},
        {0, {100, 0, 1000, 0, 500, 0}},
        {1, {0, 40, 0, 0, 60, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const HistorySettings shown = c.index < 0 ? s : s.forPlan(c.index);
        const ThisMonth m = ThisMonth::compute(d, shown);
        const std::vector<double>& perDay = m.spans[ThisMonth::Volume].perDay;
        ASSERT_EQ(perDay.size(), 31u);
        EXPECT_EQ(std::vector<double>(perDay.begin(), perDay.begin() + 6), c.firstSixDays);
        EXPECT_EQ(std::count(perDay.begin() + 6, perDay.end(), 0.0), 25);
        // The time is every connection's whatever the plan.
        EXPECT_EQ(m.spans[ThisMonth::Time].perDay[1], 60.0);
    }
}
