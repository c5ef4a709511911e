// The history window as it shows on a screen: within it at any scale, its
// chart labels whole, and each figure's chart over that figure's own month.
#include "fakes/FakeFileChooser.h"
#include "log/ConnRecord.h"
#include "ui/frmHistory.h"

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedBarSeries>
#include <QTabWidget>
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

// The files in the folder, on 13 December 2026 at noon, month-end closings.
HistorySettings settingsIn(const QTemporaryDir& dir)
{
    HistorySettings s;
    s.mnLogPath = dir.filePath("MnLog.ini");
    s.logPath = dir.filePath("MyLog.log");
    s.recordPath = dir.filePath("MyLog.csv");
    s.now = DateTime::fromCivil(2026, 12, 13, 12);
    return s;
}

// Waits for the window's reading thread, then for the window on the screen.
bool shownAndRead(frmHistory& window)
{
    return QTest::qWaitFor([&window] { return window.isLoaded(); }, 10000) &&
           QTest::qWaitForWindowExposed(&window);
}

// Lets the charts lay out, relabel their axes and lay out again.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The texts under a chart's plot area that the pattern matches: its x labels.
std::vector<QGraphicsTextItem*> xLabels(QChartView& view, const QRegularExpression& pattern)
{
    const double plotBottom =
        view.chart()->mapToScene(view.chart()->plotArea()).boundingRect().bottom();
    std::vector<QGraphicsTextItem*> labels;
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text && text->isVisible() && text->sceneBoundingRect().top() >= plotBottom - 1 &&
            pattern.match(text->toPlainText()).hasMatch())
            labels.push_back(text);
    }
    return labels;
}

// Every text of the chart whole, and its x labels side by side without
// overlapping, within the view.
void expectLabelsReadable(QChartView& view, const QRegularExpression& pattern)
{
    SCOPED_TRACE(view.objectName().toStdString());
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
            EXPECT_FALSE(text->toPlainText().contains(u'…')) << text->toPlainText().toStdString();
            EXPECT_FALSE(text->toPlainText().contains(QStringLiteral("...")))
                << text->toPlainText().toStdString();
        }
    const std::vector<QGraphicsTextItem*> labels = xLabels(view, pattern);
    EXPECT_GE(labels.size(), 4u);
    const QRectF shown = view.mapToScene(view.viewport()->rect()).boundingRect();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QRectF a = labels[i]->sceneBoundingRect();
        EXPECT_TRUE(shown.contains(a)) << labels[i]->toPlainText().toStdString();
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(a.intersects(labels[j]->sceneBoundingRect()))
                << labels[i]->toPlainText().toStdString() << " over "
                << labels[j]->toPlainText().toStdString();
    }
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

// On the screen of the test's platform: when run by ctest, the offscreen
// screen of 800 × 600; under the case below, a 1280 × 1024 screen at a scale.
// 25 closed months and the month in progress: the chart shows 24 of them.
TEST(HistoryWindowOnScreen, OpensWithinTheScreenWithEveryLabelWhole)
{
    QTemporaryDir dir;
    HistorySettings s = settingsIn(dir);
    s.current = {202612, true, 3600, 4, 100, 200, 700000000ULL, 100000000ULL};
    QByteArray months;
    for (DateTime m = DateTime::fromCivil(2024, 11, 1); m.year() * 100 + m.month() < 202612;
         m = m.addMonths(1))
        months += QStringLiteral("[%1%2]\r\n接続時間=0031:12:45\r\n回数=40\r\n電話料金=1500\r\n"
                                 "プロバイダ料金=2000\r\n受信バイト数=1234567890\r\n"
                                 "送信バイト数=234567890\r\n")
                      .arg(m.year())
                      .arg(m.month(), 2, 10, QChar(u'0'))
                      .toUtf8();
    write(s.mnLogPath, months);
    QByteArray records = ConnRecord::header();
    for (int day = 1; day <= 13; ++day) {
        const DateTime start = DateTime::fromCivil(2026, 12, day, 20);
        records += ConnRecord::line(
            {start, start.addSeconds(600), 600, QStringLiteral("A"), 50000000, 5000000, 10, 20});
    }
    write(s.recordPath, records);

    FakeFileChooser files;
    QPointer<frmHistory> open;
    frmHistory::showFor(open, {[&s] { return s; }, files});
    ASSERT_TRUE(open);
    ASSERT_TRUE(shownAndRead(*open));
    ASSERT_EQ(open->monthsModel().rowCount(), 26);
    settle();

    const QRect screen = open->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(open->frameGeometry()))
        << open->frameGeometry().width() << "x" << open->frameGeometry().height() << " on "
        << screen.width() << "x" << screen.height();
    auto* close = open->findChild<QPushButton*>("close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(screen.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));

    const struct {
        frmHistory::Tab tab;
        const char* chart;
        QRegularExpression label;
    } charts[] = {
        {frmHistory::MonthsTab, "monthsChart", QRegularExpression("^\\d\\d/\\d\\d$")},
        {frmHistory::ThisMonthTab, "daysChart", QRegularExpression("^\\d{1,2}$")},
    };
    for (const auto& c : charts) {
        open->tabs()->setCurrentIndex(c.tab);
        settle();
        auto* view = open->findChild<QChartView*>(c.chart);
        ASSERT_NE(view, nullptr);
        expectLabelsReadable(*view, c.label);
        if (c.tab == frmHistory::MonthsTab) { // the month in progress is always named
            EXPECT_EQ(xLabels(*view, QRegularExpression("^26/12$")).size(), 1u);
        }
    }
    open->close();
}

// The same at the scale factors of a HiDPI desktop, on a 1280 × 1024 screen,
// each in a process of its own: the scale is read when the application starts.
TEST(HistoryWindowOnScreen, OpensWithinA1280By1024ScreenAtEachScale)
{
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    write(config, R"({"screens": [{"name": "Test", "x": 0, "y": 0, "width": 1280,
                      "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    for (const char* scale : {"1", "1.5", "2"}) {
        SCOPED_TRACE(scale);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        env.insert("QT_SCALE_FACTOR", scale);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=HistoryWindowOnScreen.OpensWithinTheScreenWithEveryLabelWhole"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
}

// With the volume closing on the 20th, the volume chart runs over the volume's
// month, 11/21 to 12/20, while the time chart runs over the calendar month;
// each chart's running total ends at the total so far beneath it.
TEST(HistoryWindowThisMonth, EachChartRunsOverItsFiguresOwnMonth)
{
    QTemporaryDir dir;
    HistorySettings s = settingsIn(dir);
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
