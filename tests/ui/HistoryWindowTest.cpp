/*
 * Tests the history window, frmHistory, and the module loading that opens it through
 * HistoryWindow::show. showFor builds a window from a context of a settings callback, a file
 * chooser and an optional loader. The loader runs off the main thread, so each test waits on
 * isLoaded before it reads the models, labels or problem text. The module tests check the
 * interface ID, and that a module with a missing or different ID is refused and reported before
 * one of this build is called.
 */
#include "ui/HistoryWindow.h"
#include "fakes/FakeFileChooser.h"
#include "history/HistoryExport.h"
#include "history/RecordFile.h"
#include "ui/HistoryModuleInterface.h"
#include "ui/frmHistory.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Path of a fixture file in the history data folder the build defines.
QString data(const char* name)
{
    return QStringLiteral(TESSA_HISTORY_DATA "/") + QString::fromLatin1(name);
}

// The history fixtures, with a month in progress of three connections and a
// volume plan of 2 GB.
HistorySettings settings()
{
    // The shared fixtures are read as CP932, with the clock at noon on 15 February 2000.
    HistorySettings s;
    s.codepage = Codepage("CP932");
    s.mnLogPath = data("MnLog-cp932.ini");
    s.logPath = data("MyLog-broken.log");
    s.recordPath = data("MyLog.csv");
    s.now = DateTime::fromCivil(2000, 2, 15, 12);
    // As the forecast below uses them: month 200002, 4590 seconds, 3 connections, 150 and 230 yen,
    // 1,005,000 received bytes and 256,000 sent bytes.
    s.current = {200002, true, 4590, 3, 150, 230, 1005000, 256000};
    // The 2 GB allowance is counted in decimal bytes.
    s.allowanceBytes = 2000000000ULL;
    return s;
}

QString labelText(const QWidget& w, const QString& name)
{
    const auto* label = w.findChild<QLabel*>(name);
    // "(none)" in place of a missing label lets the expectation fail with a message rather than
    // dereference null.
    return label ? label->text() : QStringLiteral("(none)");
}

// The history window on screen, however it was opened.
frmHistory* shownWindow()
{
    // Returns the first visible frmHistory among the top-level widgets, or nullptr, so a test can
    // tell that a refused module opened nothing.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<frmHistory*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Waits for the window's reading thread to hand it the files.
bool read(frmHistory& window)
{
    // Gives up and returns false after ten seconds.
    return QTest::qWaitFor([&window] { return window.isLoaded(); }, 10000);
}

std::string shownThroughModule(FakeFileChooser& files, const QString& programDir)
{
    // show answers nullopt when the window opened. That becomes "(shown)", so a single string
    // comparison tells a success from a refusal text.
    return HistoryWindow::show({[] { return settings(); }, files}, programDir)
        .value_or(QStringLiteral("(shown)"))
        .toStdString();
}

std::string refusal(const QString& module, const QString& found)
{
    // The refusal text names the module path, what was found in it, and the interface ID this
    // build needs, kId.
    return (module + QStringLiteral(" はこの Tessa のモジュールではありません（") + found +
            QStringLiteral("、必要なのは ") + HistoryModuleInterface::kId.data() + u'）')
        .toStdString();
}

} // namespace

TEST(HistoryWindow, ShowsTheMonthsTheForecastAndTheConnections)
{
    FakeFileChooser files;
    QPointer<frmHistory> open;
    int reads = 0;
    // Counts the settings calls, to prove that the second showFor takes none.
    frmHistory::Context context{[&reads] {
                                    ++reads;
                                    return settings();
                                },
                                files};
    frmHistory::showFor(open, context);
    ASSERT_TRUE(open);
    // The QPointer still holds the first window, so showFor raises it instead of building another.
    frmHistory::showFor(open, context); // raised, not made again
    EXPECT_EQ(reads, 1);
    // The window is top-level, with no parent.
    EXPECT_EQ(open->parent(), nullptr);
    ASSERT_TRUE(read(*open));

    EXPECT_EQ(open->tabs()->count(), 3);
    EXPECT_EQ(open->monthsModel().rowCount(), 4);
    auto* monthsChart = open->findChild<QChartView*>("monthsChart");
    ASSERT_NE(monthsChart, nullptr);
    EXPECT_FALSE(monthsChart->chart()->series().isEmpty());

    // 15 of 29 days of February 2000 gone at noon on the 15th: 14.5 days.
    // Time 4590 s -> 4590 * 29 / 14.5 = 9180 s; telephone 150 -> 300 yen;
    // volume 1,261,000 bytes -> 2,522,000; left of 2 GB over 15 days.
    EXPECT_EQ(labelText(*open, "forecast0_1"), "0001:16:30");
    // Row 0 is time: 4590 s so far shows as 0001:16:30 with four hour digits. Its closing date is
    // the month's last day, 29 February of the leap year.
    EXPECT_EQ(labelText(*open, "forecast0_2"), "2000/02/29"); // the last day
    EXPECT_EQ(labelText(*open, "forecast0_3"), "0002:33:00");
    EXPECT_EQ(labelText(*open, "forecast1_3"), "300円");
    // Row 2 scales 230 yen by the same 29 to 14.5 days, giving 460.
    EXPECT_EQ(labelText(*open, "forecast2_3"), "460円");
    // Sizes use 1,000,000 bytes to the MB: 1,261,000 bytes so far show as 1.3 MB, and the forecast
    // of 2,522,000 shows as 2.5 MB.
    EXPECT_EQ(labelText(*open, "forecast3_1"), "1.3 MB");
    EXPECT_EQ(labelText(*open, "forecast3_3"), "2.5 MB");
    // Left per day: (2,000,000,000 − 1,261,000) / 15 is about 133,249,267 bytes, shown as 133.2 MB
    // with the allowance after it.
    EXPECT_EQ(labelText(*open, "forecast3_4"), "133.2 MB（上限 2.00 GB）");
    // Time has no allowance, so its per-day cell shows a dash.
    EXPECT_EQ(labelText(*open, "forecast0_4"), "—");
    EXPECT_EQ(labelText(*open, "forecastMethod"),
              "予測：今月のこれまでの1日あたりの平均が締め日まで続くとした値です。");

    auto* filter = open->findChild<QComboBox*>("monthFilter");
    ASSERT_NE(filter, nullptr);
    // Index 0 shows every connection, index 1 is January, and index 2 is February marked as in
    // progress.
    ASSERT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->itemText(2), "2000/02（集計中）");
    // The count is of the connections shown, the month's once one is chosen.
    EXPECT_EQ(labelText(*open, "shownCount"), "6 件");
    // Choosing February narrows both the table and the count to its four connections.
    filter->setCurrentIndex(2);
    EXPECT_EQ(open->connectionsShown().rowCount(), 4);
    EXPECT_EQ(labelText(*open, "shownCount"), "4 件");
    filter->setCurrentIndex(0);
    EXPECT_EQ(labelText(*open, "shownCount"), "6 件");
    // The problem text reports the five unreadable lines the fixtures hold.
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
    ASSERT_TRUE(read(*open));

    // The chooser's next request answers with this path.
    files.setNextChoice(dir.filePath("months.csv"));
    ASSERT_TRUE(open->saveCsv());
    ASSERT_EQ(files.requests.size(), 1);
    // Saving asks for the path through a Save request.
    EXPECT_EQ(files.requests[0].kind, FileChooserService::Kind::Save);
    QFile months(dir.filePath("months.csv"));
    ASSERT_TRUE(months.open(QIODevice::ReadOnly));
    // On the months tab, the file is a byte order mark followed by HistoryExport::monthsCsv of
    // exactly the months the model holds.
    EXPECT_EQ(months.readAll(),
              QByteArray("\xEF\xBB\xBF") + HistoryExport::monthsCsv(open->monthsModel().months()));

    // On the connections tab, the file follows the month filter, so it holds January's two
    // connections, read back here through RecordFile::parse.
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
    // A canceled choice makes saveCsv return false.
    EXPECT_FALSE(open->saveCsv());
    // The last save's message stays in the problem text after the cancel.
    EXPECT_TRUE(open->problemsText().contains(dir.filePath("connections.csv") + " に保存しました"));
    open->close();
}

// The main thread of the running program counts the connections: the window
// opens at once and reads the files on a thread of its own, the main thread
// going on meanwhile; the settings (with the live totals) are taken on the
// main thread.
TEST(HistoryWindow, ReadsTheFilesOffTheMainThread)
{
    FakeFileChooser files;
    QSemaphore release;
    std::atomic<bool> settingsOnMain = false;
    std::atomic<bool> readOnMain = true;
    // The third member replaces the loader. This one records its thread and blocks on the
    // semaphore until the test releases it.
    const frmHistory::Context context{
        [&settingsOnMain] {
            settingsOnMain = QThread::currentThread() == qApp->thread();
            return settings();
        },
        files,
        [&](const HistorySettings& s) {
            readOnMain = QThread::currentThread() == qApp->thread();
            release.tryAcquire(1, 10000); // never for good, were it the main thread
            return HistoryData::load(s);
        }};
    QPointer<frmHistory> open;
    frmHistory::showFor(open, context);
    ASSERT_TRUE(open);
    // The window shows at once, before reading ends, with the loading message as its problem text.
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(open->isLoaded());
    EXPECT_EQ(open->problemsText(), "読み込んでいます…");
    bool ticked = false;
    // A zero-delay timer fires only when the main event loop turns. Its firing while the loader is
    // still blocked shows that the main thread is free.
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 5000));
    EXPECT_FALSE(open->isLoaded());

    // Releasing the loader lets reading finish. The settings call ran on the main thread and the
    // loader elsewhere.
    release.release();
    ASSERT_TRUE(read(*open));
    EXPECT_TRUE(settingsOnMain);
    EXPECT_FALSE(readOnMain);
    EXPECT_EQ(open->monthsModel().rowCount(), 4);
    EXPECT_TRUE(open->problemsText().contains("読めない行 5 行"));
    open->close();
}

// Nothing the reading meets ends the program: the window says what it could
// not read and stays usable.
TEST(HistoryWindow, SaysWhatItCouldNotRead)
{
    // bad_alloc is reported as a shortage of memory, and any other exception by its what() text,
    // both inside the same cannot-read message.
    const struct {
        std::function<void()> fault;
        QString said;
    } cases[] = {
        {[] { throw std::bad_alloc(); },
         QStringLiteral("履歴を読み込めません（メモリが足りません）")},
        {[] { throw std::runtime_error("disk gone"); },
         QStringLiteral("履歴を読み込めません（disk gone）")},
    };
    FakeFileChooser files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        QPointer<frmHistory> open;
        frmHistory::showFor(open, {[] { return settings(); }, files,
                                   [&c](const HistorySettings&) -> HistoryData {
                                       c.fault();
                                       // Never reached; it gives the lambda its HistoryData return
                                       // type.
                                       return {};
                                   }});
        ASSERT_TRUE(open);
        // isLoaded turns true after a failed read too, and the window keeps its three tabs with no
        // connections.
        ASSERT_TRUE(read(*open));
        EXPECT_EQ(open->problemsText(), c.said);
        EXPECT_EQ(open->tabs()->count(), 3);
        EXPECT_EQ(open->connectionsShown().rowCount(), 0);
        open->close();
    }
}

// With two plans the chooser shows one plan's volume (of the months, of
// 今月) and the connections whose entry draws from it; with one it is hidden.
TEST(HistoryWindow, APlanChooserShowsOnePlansVolumeAndConnections)
{
    HistorySettings s;
    s.now = DateTime::fromCivil(2026, 12, 10, 12);
    s.current = {202612, true, 600, 2, 0, 0, 1000, 0};
    // laterPlans is keyed by plan id 3, the smartphone plan. Its first figure, 5000, is the
    // received bytes that plan shows for December.
    s.current.laterPlans[3] = {5000, 0, std::nullopt};
    // The plan book starts with one plan, given a name here; the smartphone plan is added after
    // it.
    s.plans.plans.front().name = QStringLiteral("ポケットWi-Fi");
    Plan smartphone;
    smartphone.id = 3;
    smartphone.name = QStringLiteral("スマホ");
    smartphone.allowance = 20000000000ULL;
    s.plans.plans.push_back(smartphone);
    // Connections on the entry スマホUSB draw from the smartphone plan, as the cases show: choosing
    // that plan leaves only the December 3 connection.
    s.plans.entryPlan.insert(QStringLiteral("スマホUSB"), 1);
    // Builds the data by hand: November with the smartphone's own figures, the month in progress
    // from the settings, and two December connections on different entries.
    const auto readByHand = [](const HistorySettings& settings) {
        HistoryData d;
        MonthRecord november{202611, false, 3600, 1, 0, 0, 300, 30};
        november.laterPlans[3] = {4000, 400, 980};
        d.months = {november, settings.current};
        const auto connection = [](int day, const char* entry, std::uint64_t received) {
            ConnectionRecord c;
            c.start = DateTime::fromCivil(2026, 12, day, 9);
            c.end = c.start.addSeconds(300);
            c.seconds = 300;
            c.entry = QString::fromUtf8(entry);
            c.receivedBytes = received;
            c.sentBytes = 0;
            c.month = 202612;
            return c;
        };
        d.connections = {connection(2, "家", 1000), connection(3, "スマホUSB", 5000)};
        return d;
    };
    FakeFileChooser files;
    QPointer<frmHistory> open;
    frmHistory::showFor(open, {[s] { return s; }, files, readByHand});
    ASSERT_TRUE(open);
    ASSERT_TRUE(read(*open));
    QComboBox* chooser = open->planChooser();
    // With two plans the chooser shows, listing all plans first.
    ASSERT_TRUE(chooser->isVisibleTo(open));
    ASSERT_EQ(chooser->count(), 3);
    EXPECT_EQ(chooser->itemText(0), "すべてのプラン");
    EXPECT_EQ(chooser->itemText(1), "ポケットWi-Fi");
    EXPECT_EQ(chooser->itemText(2), "スマホ");

    // Choice 2 takes the smartphone figures from laterPlans and its one connection. Choice 1 takes
    // the months' own figures and the 家 connection, which has no allowance. Choice 0 keeps the
    // months' own figures but counts both connections in the table and in the day chart.
    const struct {
        int choice;
        std::uint64_t november; // received bytes
        std::uint64_t december;
        int connections;
        double thirdDay; // 今月's volume on December 3
        const char* leftPerDay;
    } cases[] = {
        // (20 GB - 5,000 bytes) over the 22 days from the 10th to the 31st.
        {2, 4000, 5000, 1, 5000, "909.1 MB（上限 20.0 GB）"},
        {1, 300, 1000, 1, 0, "—"},
        {0, 300, 1000, 2, 5000, "—"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        chooser->setCurrentIndex(c.choice);
        const std::vector<MonthRecord>& months = open->monthsModel().months();
        ASSERT_EQ(months.size(), 2u);
        EXPECT_EQ(months[0].receivedBytes, c.november);
        EXPECT_EQ(months[1].receivedBytes, c.december);
        EXPECT_EQ(open->connectionsShown().rowCount(), c.connections);
        EXPECT_EQ(labelText(*open, "shownCount"), QStringLiteral("%1 件").arg(c.connections));
        // perDay counts from the period's first day, so index 2 is December 3.
        EXPECT_EQ(open->thisMonth().spans[ThisMonth::Volume].perDay[2], c.thirdDay);
        EXPECT_EQ(labelText(*open, "forecast3_4"), QString::fromUtf8(c.leftPerDay));
    }
    open->close();
    // Runs pending deferred deletions, so a window deleted after close is gone and the QPointer is
    // null before the next showFor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    HistorySettings single = s;
    // A default plan book holds one plan, so the chooser hides.
    single.plans = PlanBook{};
    frmHistory::showFor(open, {[single] { return single; }, files, readByHand});
    ASSERT_TRUE(open);
    ASSERT_TRUE(read(*open));
    EXPECT_FALSE(open->planChooser()->isVisibleTo(open));
    open->close();
}

TEST(HistoryModule, IdNamesTheVersionTheRevisionAndTheSizesHandedOver)
{
    // The ID joins a fixed name, the build's version, revision 1 and the sizes of the context and
    // the settings. A module built against other layouts of those two types therefore carries
    // another ID.
    const QString expected =
        QStringLiteral("org.tessaline.Tessa.HistoryModule/" TESSA_VERSION "/1/%1/%2")
            .arg(sizeof(frmHistory::Context))
            .arg(sizeof(HistorySettings));
    EXPECT_EQ(HistoryModuleInterface::kId.data(), expected.toStdString());
    // kId's size counts the terminating NUL.
    EXPECT_EQ(std::strlen(HistoryModuleInterface::kId.data()) + 1,
              HistoryModuleInterface::kId.size());
}

// A module of another build is never called (the stale modules abort when
// they are): the program refuses it, in its answer and on stderr. The
// program keeps the first module it accepts for the run, so the refusals are
// tried before any is accepted.
TEST(HistoryModule, RefusesAModuleOfAnotherBuildWithoutCallingIt)
{
    // One module with no ID at all and one with a different ID; each is refused by its path and by
    // what was found in it.
    const struct {
        QString programDir;
        QString found;
    } cases[] = {
        {QStringLiteral(TESSA_STALE_WITHOUT_ID), QStringLiteral("インタフェース ID なし")},
        {QStringLiteral(TESSA_STALE_OTHER_ID), QStringLiteral("インタフェース " TESSA_STALE_ID)},
    };
    FakeFileChooser files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir.toStdString());
        // The module file sits directly in the program folder.
        const std::string expected = refusal(c.programDir + "/tessa-history.so", c.found);
        testing::internal::CaptureStderr();
        EXPECT_EQ(shownThroughModule(files, c.programDir), expected);
        // The same text reaches stderr once, with the program's prefix and a newline.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "tessa: " + expected + "\n");
    }
    // Neither refusal opened a window.
    EXPECT_EQ(shownWindow(), nullptr);
}

TEST(HistoryModule, CallsAModuleOfThisBuild)
{
    // A stale module beside the program, one of this build where an
    // installation puts it: the second is called, with the program's context.
    QTemporaryDir dir;
    const QString programDir = dir.filePath("bin");
    // modulePaths lists where modules are looked for: entry 0 beside the program and entry 1 the
    // installed place, cleaned of relative steps before its folder is made.
    const QStringList paths = HistoryWindow::modulePaths(programDir);
    const QString installed = QDir::cleanPath(paths[1]);
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(installed).path()));
    // The stale module goes beside the program, and this build's module goes to the installed
    // place.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSA_STALE_WITHOUT_ID "/tessa-history.so"), paths[0]));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSA_HISTORY_MODULE), installed));

    FakeFileChooser files;
    int reads = 0;
    testing::internal::CaptureStderr();
    const std::optional<QString> problem = HistoryWindow::show({[&reads] {
                                                                    ++reads;
                                                                    return settings();
                                                                },
                                                                files},
                                                               programDir);
    // Only the stale module is reported, once, and the installed one is then called.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tessa: " + refusal(paths[0], QStringLiteral("インタフェース ID なし")) + "\n");
    EXPECT_EQ(problem, std::nullopt);
    // The call took the settings once, through the program's context.
    EXPECT_EQ(reads, 1);
}
