// The history window as it shows on a screen: each figure's chart over that
// figure's own month.
#include "fakes/FakeFileChooser.h"
#include "log/ConnRecord.h"
#include "ui/frmHistory.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

// Waits for the window's reading thread, then for the window on the screen.
bool shownAndRead(frmHistory& window)
{
    return QTest::qWaitFor([&window] { return window.isLoaded(); }, 10000) &&
           QTest::qWaitForWindowExposed(&window);
}

QLineSeries* line(QChart& chart, const QString& name)
{
    for (QAbstractSeries* s : chart.series())
        if (auto* l = qobject_cast<QLineSeries*>(s); l && l->name() == name)
            return l;
    return nullptr;
}

QBarSet* barSet(QChart& chart, const QString& label)
{
    for (QAbstractSeries* s : chart.series())
        if (auto* bars = qobject_cast<QStackedBarSeries*>(s))
            for (QBarSet* set : bars->barSets())
                if (set->label() == label)
                    return set;
    return nullptr;
}

} // namespace

// With the volume closing on the 20th, the volume chart runs over the volume's
// month, 11/21 to 12/20, while the time chart runs over the calendar month;
// each chart's running total ends at the total so far beneath it.
TEST(HistoryWindowThisMonth, EachChartRunsOverItsFiguresOwnMonth)
{
    QTemporaryDir dir;
    HistorySettings s;
    s.mnLogPath = dir.filePath("MnLog.ini");
    s.logPath = dir.filePath("MyLog.log");
    s.recordPath = dir.filePath("MyLog.csv");
    s.now = DateTime::fromCivil(2026, 12, 13, 12);
    s.volumePeriod = BillingPeriod(false, 20);
    s.allowanceBytes = 3000000000ULL;
    // 1.2 GB on 11/25 and 0.4 GB on 12/5 recorded; 0.3 GB more in the total
    // (the connection in progress); 5 GB on 11/19 belong to the month before.
    const auto at = [](int month, int day, std::uint64_t received, std::uint64_t sent) {
        const DateTime start = DateTime::fromCivil(2026, month, day, 9);
        return ConnRecord::line(
            {start, start.addSeconds(1800), 1800, QStringLiteral("A"), received, sent, 0, 0});
    };
    write(s.recordPath, ConnRecord::header() + at(11, 19, 5000000000ULL, 0) +
                            at(11, 25, 1000000000ULL, 200000000ULL) + at(12, 5, 400000000ULL, 0));
    s.current = {202612, true, 1800, 1, 0, 0, 1700000000ULL, 200000000ULL};

    FakeFileChooser files;
    QPointer<frmHistory> open;
    frmHistory::showFor(open, {[&s] { return s; }, files});
    ASSERT_TRUE(open);
    ASSERT_TRUE(shownAndRead(*open));
    auto* figure = open->findChild<QComboBox*>("dayFigure");
    auto* view = open->findChild<QChartView*>("daysChart");
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->chart()->title(), "接続時間の集計期間 12/1〜12/31（日ごと）");
    ASSERT_NE(barSet(*view->chart(), "1日の接続時間"), nullptr);
    EXPECT_EQ(barSet(*view->chart(), "1日の接続時間")->count(), 31);

    figure->setCurrentIndex(3);
    QChart& chart = *view->chart();
    EXPECT_EQ(chart.title(), "通信量の集計期間 11/21〜12/20（日ごと）");
    QBarSet* days = barSet(chart, "1日の通信量");
    QBarSet* unrecorded = barSet(chart, "記録にない分");
    ASSERT_NE(days, nullptr);
    ASSERT_NE(unrecorded, nullptr);
    ASSERT_EQ(days->count(), 30);
    EXPECT_DOUBLE_EQ(days->at(0), 0);          // 11/21
    EXPECT_DOUBLE_EQ(days->at(4), 1.2);        // 11/25, in GB
    EXPECT_DOUBLE_EQ(days->at(14), 0.4);       // 12/5
    EXPECT_DOUBLE_EQ(unrecorded->at(22), 0.3); // 12/13, today
    EXPECT_DOUBLE_EQ(unrecorded->at(21), 0);

    QLineSeries* total = line(chart, "累計");
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->count(), 23); // up to today
    EXPECT_DOUBLE_EQ(total->at(22).x(), 22);
    EXPECT_NEAR(total->at(22).y(), 1.9, 1e-9);
    EXPECT_EQ(open->findChild<QLabel*>("forecast3_1")->text(), "1.90 GB");
    EXPECT_EQ(open->findChild<QLabel*>("forecast3_2")->text(), "2026/12/20");

    QLineSeries* allowance = line(chart, "上限");
    ASSERT_NE(allowance, nullptr);
    ASSERT_EQ(allowance->count(), 2);
    EXPECT_EQ(allowance->at(0), QPointF(0, 3));
    EXPECT_EQ(allowance->at(1), QPointF(29, 3)); // 12/20
    open->close();
}
