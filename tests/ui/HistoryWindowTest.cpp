#include "fakes/FakeFileChooser.h"
#include "history/HistoryExport.h"
#include "history/RecordFile.h"
#include "ui/frmHistory.h"

#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString data(const char* name)
{
    return QStringLiteral(TESSA_HISTORY_DATA "/") + QString::fromLatin1(name);
}

// The history fixtures, with a month in progress of three connections and a
// volume plan of 2 GB.
HistorySettings settings()
{
    HistorySettings s;
    s.codepage = Codepage("CP932");
    s.mnLogPath = data("MnLog-cp932.ini");
    s.logPath = data("MyLog-broken.log");
    s.recordPath = data("MyLog.csv");
    s.now = DateTime::fromCivil(2000, 2, 15, 12);
    s.current = {200002, true, 4590, 3, 150, 230, 1005000, 256000};
    s.allowanceBytes = 2000000000ULL;
    return s;
}

QString labelText(const QWidget& w, const QString& name)
{
    const auto* label = w.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("(none)");
}

} // namespace

TEST(HistoryWindow, ShowsTheMonthsTheForecastAndTheConnections)
{
    FakeFileChooser files;
    QPointer<frmHistory> open;
    int reads = 0;
    frmHistory::Context context{[&reads] {
                                    ++reads;
                                    return settings();
                                },
                                files};
    frmHistory::showFor(open, context);
    ASSERT_TRUE(open);
    frmHistory::showFor(open, context); // raised, not made again
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(open->parent(), nullptr);

    EXPECT_EQ(open->tabs()->count(), 3);
    EXPECT_EQ(open->monthsModel().rowCount(), 4);
    auto* monthsChart = open->findChild<QChartView*>("monthsChart");
    ASSERT_NE(monthsChart, nullptr);
    EXPECT_FALSE(monthsChart->chart()->series().isEmpty());

    // 15 of 29 days of February 2000 gone at noon on the 15th: 14.5 days.
    // Time 4590 s -> 4590 * 29 / 14.5 = 9180 s; telephone 150 -> 300 yen;
    // volume 1,261,000 bytes -> 2,522,000; left of 2 GB over 15 days.
    EXPECT_EQ(labelText(*open, "forecast0_1"), "0001:16:30");
    EXPECT_EQ(labelText(*open, "forecast0_2"), "2000/02/29"); // the last day
    EXPECT_EQ(labelText(*open, "forecast0_3"), "0002:33:00");
    EXPECT_EQ(labelText(*open, "forecast1_3"), "300円");
    EXPECT_EQ(labelText(*open, "forecast2_3"), "460円");
    EXPECT_EQ(labelText(*open, "forecast3_1"), "1.3 MB");
    EXPECT_EQ(labelText(*open, "forecast3_3"), "2.5 MB");
    EXPECT_EQ(labelText(*open, "forecast3_4"), "133.2 MB（上限 2.00 GB）");
    EXPECT_EQ(labelText(*open, "forecast0_4"), "—");
    EXPECT_EQ(labelText(*open, "forecastMethod"),
              "予測：今月のこれまでの1日あたりの平均が締め日まで続くとした値です。");

    auto* filter = open->findChild<QComboBox*>("monthFilter");
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->itemText(2), "2000/02（集計中）");
    filter->setCurrentIndex(2);
    EXPECT_EQ(open->connectionsShown().rowCount(), 4);
    EXPECT_TRUE(open->problemsText().contains("読めない行 5 行"));
    open->close();
}

TEST(HistoryWindow, SavesWhatItShowsAsCsvWithAByteOrderMark)
{
    QTemporaryDir dir;
    FakeFileChooser files;
    QPointer<frmHistory> open;
    frmHistory::showFor(open, {[] { return settings(); }, files});
    ASSERT_TRUE(open);

    files.setNextChoice(dir.filePath("months.csv"));
    ASSERT_TRUE(open->saveCsv());
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].kind, FileChooserService::Kind::Save);
    QFile months(dir.filePath("months.csv"));
    ASSERT_TRUE(months.open(QIODevice::ReadOnly));
    EXPECT_EQ(months.readAll(),
              QByteArray("\xEF\xBB\xBF") + HistoryExport::monthsCsv(open->monthsModel().months()));

    open->tabs()->setCurrentIndex(frmHistory::ConnectionsTab);
    open->findChild<QComboBox*>("monthFilter")->setCurrentIndex(1); // January
    files.setNextChoice(dir.filePath("connections.csv"));
    ASSERT_TRUE(open->saveCsv());
    QFile connections(dir.filePath("connections.csv"));
    ASSERT_TRUE(connections.open(QIODevice::ReadOnly));
    const ConnectionsRead back = RecordFile::parse(connections.readAll());
    ASSERT_EQ(back.connections.size(), 2u);
    EXPECT_EQ(back.connections[0].start, DateTime::fromCivil(2000, 1, 5, 21, 15, 3));
    EXPECT_EQ(back.connections[1].seconds, 1800);

    files.setNextCancel();
    EXPECT_FALSE(open->saveCsv());
    EXPECT_TRUE(open->problemsText().contains(dir.filePath("connections.csv") + " に保存しました"));
    open->close();
}
