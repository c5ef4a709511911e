/*
 * Tests PlanDays, which keeps each plan's bytes per day and saves them in a "plan,day,bytes" file.
 * Loading keeps the lines it can read, reports a damaged file once through its callback and
 * rewrites it at the next save. Loading also drops days older than the 62 kept. Bytes are added to
 * the day of the time they are added at, for plans 1 to 8. Saving writes lines sorted by plan and
 * day and replaces the file whole: a killed writer never leaves part of a file, a link keeps
 * pointing at its rewritten target, and a fifo is neither opened nor waited on.
 */
#include "accounting/PlanDays.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Found by the vectors' comparison, beside DayBytes.
bool operator==(const DayBytes& a, const DayBytes& b)
{
    return a.day == b.day && a.bytes == b.bytes;
}

// gtest prints a DayBytes through this PrintTo, showing the day number as the date at that many
// days of 86400 seconds, then the bytes.
void PrintTo(const DayBytes& d, std::ostream* os)
{
    *os << DateTime::fromSeconds(d.day * 24 * 3600).toDateText().toStdString() << ": " << d.bytes;
}

namespace {

DateTime at(int m, int d, int h = 0, int min = 0, int s = 0)
{
    return DateTime::fromCivil(2026, m, d, h, min, s);
}

// The day number of that date's midnight, the form DayBytes.day holds.
std::int64_t day(int m, int d)
{
    return at(m, d).dayNumber();
}

// Copies the span into a vector so gtest can compare and print it.
std::vector<DayBytes> daysOf(const PlanDays& days, int id)
{
    const auto span = days.days(id);
    return {span.begin(), span.end()};
}

// Each PlanDays from `make` appends every problem it reports to `told`, so tests count reports
// there.
class PlanDaysFile : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("PlanDays.csv")); }
    void write(const QByteArray& data) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray read() const
    {
        QFile f(path());
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    PlanDays make()
    {
        return PlanDays(path(), [this](const QString& problem) { told.append(problem); });
    }

    QTemporaryDir m_dir;
    QStringList told;
};

// One file's bytes and what plans 1 and 3 must hold once it is loaded.
struct FileCase {
    const char* name;
    QByteArray file;
    std::vector<DayBytes> plan1;
    std::vector<DayBytes> plan3;
    bool damaged; // told once, and rebuilt at the save
};

class PlanDaysRead : public PlanDaysFile, public ::testing::WithParamInterface<FileCase> {};

// Load, check, save, then load again: after the save even a damaged file must read back with no
// report and the same days.
TEST_P(PlanDaysRead, KeepsTheLinesItCanReadAndTellsOnceOfTheRest)
{
    const FileCase& c = GetParam();
    write(c.file);
    PlanDays days = make();
    days.load(at(12, 14, 10));
    EXPECT_EQ(daysOf(days, 1), c.plan1);
    EXPECT_EQ(daysOf(days, 3), c.plan3);
    EXPECT_EQ(told.size(), c.damaged ? 1 : 0) << told.join(u'\n').toStdString();
    EXPECT_EQ(days.unsaved(), c.damaged);
    ASSERT_TRUE(days.save());
    // Rebuilt: read again, the file is whole and says the same.
    told.clear();
    PlanDays again = make();
    again.load(at(12, 14, 10));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(daysOf(again, 1), c.plan1);
    EXPECT_EQ(daysOf(again, 3), c.plan3);
}

// Made when the cases are, not at start-up, when the date arithmetic may not be ready yet.
std::vector<FileCase> fileCases()
{
    // The skipped lines are bytes "12x", plan 9, a day with a time, month 13 and a line with no
    // bytes. A cut last line is dropped. A second line for the same plan and day loses to the
    // first. Lines without a header are still read, but the file counts as damaged. An empty file
    // is damaged, unlike a missing one.
    return {
        {"Whole",
         "plan,day,bytes\n1,2026/12/13,500\n3,2026/12/14,7\n1,2026/12/14,1000\n",
         {{day(12, 13), 500}, {day(12, 14), 1000}},
         {{day(12, 14), 7}},
         false},
        {"OutOfOrderIsNoDamage",
         "plan,day,bytes\n1,2026/12/14,1000\n1,2026/12/12,20\n",
         {{day(12, 12), 20}, {day(12, 14), 1000}},
         {},
         false},
        {"BadLinesSkipped",
         "plan,day,bytes\n1,2026/12/13,500\n1,2026/12/14,12x\n9,2026/12/14,5\n"
         "3,2026/12/14 10:00:00,5\n3,2026/13/01,5\n3,2026/12/14\n3,2026/12/12,4\n",
         {{day(12, 13), 500}},
         {{day(12, 12), 4}},
         true},
        {"HalfLastLine",
         "plan,day,bytes\n1,2026/12/13,500\n1,2026/12/1",
         {{day(12, 13), 500}},
         {},
         true},
        {"SecondLineOfADay",
         "plan,day,bytes\n1,2026/12/13,500\n1,2026/12/13,600\n",
         {{day(12, 13), 500}},
         {},
         true},
        {"NoHeader", "1,2026/12/13,500\n", {{day(12, 13), 500}}, {}, true},
        {"Garbage", "\x01\x02\xff", {}, {}, true},
        {"Empty", "", {}, {}, true},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, PlanDaysRead, ::testing::ValuesIn(fileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanDaysFile, TooOldDaysAreRewrittenAway)
{
    // At 12/14 the kept span reaches back to 10/14: 18 + 30 + 14 = 62 days. 10/13 is dropped, and
    // that alone leaves the days unsaved.
    write("plan,day,bytes\n1,2026/10/13,1\n1,2026/10/14,2\n");
    PlanDays days = make();
    days.load(at(12, 14));
    EXPECT_TRUE(days.unsaved());
    ASSERT_TRUE(days.save());
    EXPECT_EQ(read(), QByteArray("plan,day,bytes\n1,2026/10/14,2\n"));
}

TEST_F(PlanDaysFile, AMissingFileIsMadeWithTheFirstBytes)
{
    // A missing file is no damage. Saving with no days writes no file, and the first bytes create
    // it.
    PlanDays days = make();
    days.load(at(12, 14));
    EXPECT_FALSE(days.unsaved());
    ASSERT_TRUE(days.save());
    EXPECT_FALSE(QFileInfo::exists(path())) << "nothing to keep yet";
    days.add(2, at(12, 14, 10), 5);
    ASSERT_TRUE(days.save());
    EXPECT_EQ(read(), QByteArray("plan,day,bytes\n2,2026/12/14,5\n"));
    EXPECT_TRUE(told.isEmpty()) << "a first run's file is no damage";
}

TEST_F(PlanDaysFile, WritesEachPlansDaysInOrder)
{
    // Plan 1 gets 150 on 12/13 and 7 on 12/12 from the late add. Plan 8 gets 9 on 12/14, one
    // second past midnight. Plans 0 and 9 are ignored, and 0 bytes adds no line. Lines come out
    // sorted by plan, then day.
    write("plan,day,bytes\n");
    PlanDays days = make();
    days.load(at(12, 13));
    days.add(2, at(12, 13, 9), 300);
    days.add(1, at(12, 13, 9), 100);
    days.add(1, at(12, 13, 10), 50);
    days.add(8, at(12, 14, 0, 0, 1), 9);
    days.add(1, at(12, 12, 23), 7); // the clock went back: the day before
    days.add(0, at(12, 13, 9), 5);  // no plan: no days
    days.add(9, at(12, 13, 9), 5);  // no such plan
    days.add(2, at(12, 13, 11), 0); // nothing read
    ASSERT_TRUE(days.save());
    EXPECT_EQ(read(), QByteArray("plan,day,bytes\n"
                                 "1,2026/12/12,7\n"
                                 "1,2026/12/13,150\n"
                                 "2,2026/12/13,300\n"
                                 "8,2026/12/14,9\n"));
    EXPECT_FALSE(days.unsaved());
    EXPECT_TRUE(told.isEmpty());
}

// The ticks read the counters at 23:59:58 and at 00:00:01: what was read up to
// the tick before midnight is the old day's, what the next tick reads is the
// new day's.
TEST_F(PlanDaysFile, AConnectionAcrossMidnightIsSplitByTheTicksAroundIt)
{
    // Each add goes to the day of its own time: 1000 + 2000 on 12/13, 4000 + 8000 on 12/14.
    PlanDays days = make();
    days.load(at(12, 13));
    days.add(1, at(12, 13, 23, 59, 57), 1000);
    days.add(1, at(12, 13, 23, 59, 58), 2000);
    days.add(1, at(12, 14, 0, 0, 1), 4000);
    days.add(1, at(12, 14, 0, 0, 2), 8000);
    EXPECT_EQ(daysOf(days, 1), (std::vector<DayBytes>{{day(12, 13), 3000}, {day(12, 14), 12000}}));
}

TEST_F(PlanDaysFile, ANewDayPushesOutTheDaysPastTheKeptSpan)
{
    PlanDays days = make();
    // Seventy days of one byte each. 10/1 + 69 days is 12/9, and the 62 kept run from 10/9.
    days.load(at(10, 1));
    for (int d = 0; d < 70; ++d)
        days.add(1, at(10, 1).addSeconds(std::int64_t{d} * 24 * 3600), 1);
    const auto kept = days.days(1);
    ASSERT_EQ(kept.size(), 62u);
    EXPECT_EQ(kept.front().day, day(10, 9)); // 10/1 + 69 days = 12/9; 62 days back
    EXPECT_EQ(kept.back().day, day(12, 9));
}

TEST_F(PlanDaysFile, AFifoInItsPlaceIsNeitherReadNorWaitedOn)
{
    // The fifo stands where the file would be. The days still live in memory, but each save fails.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    PlanDays days = make();
    days.load(at(12, 14)); // would block on open or read if it were read
    days.add(1, at(12, 14, 10), 5);
    EXPECT_FALSE(days.save());
    EXPECT_EQ(daysOf(days, 1), (std::vector<DayBytes>{{day(12, 14), 5}}));
    EXPECT_EQ(told.size(), 1) << "told once, not at each save";
    EXPECT_FALSE(days.save());
    EXPECT_EQ(told.size(), 1);
}

TEST_F(PlanDaysFile, ALinkIsReadAndItsFileReplaced)
{
    // The link's target holds 5 for plan 1 on 12/14. Adding 5 and saving must write 10 into the
    // target and leave the link in place.
    const QString real = m_dir.filePath(QStringLiteral("real.csv"));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plan,day,bytes\n1,2026/12/14,5\n");
    }
    ASSERT_TRUE(QFile::link(real, path()));
    PlanDays days = make();
    days.load(at(12, 14));
    days.add(1, at(12, 14, 10), 5);
    ASSERT_TRUE(days.save());
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("plan,day,bytes\n1,2026/12/14,10\n"));
    EXPECT_TRUE(told.isEmpty());
}

// A writer killed at any moment leaves the old file or the new one, never a
// part of one: a child saves two versions in turn until it is killed.
TEST_F(PlanDaysFile, AKilledWriterLeavesAWholeFile)
{
    // Microseconds the parent waits before killing the child; at 0 the child may die before its
    // first save.
    std::vector<std::int64_t> kills{0, 50, 200, 1000, 3000};
    for (std::int64_t afterUs : kills) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child adds `round` to all 62 days of plans 1 to 8 each round and saves. Every line
        // of one save therefore holds the same running total: 1 + 2 + … + round.
        if (child == 0) {
            PlanDays days(path(), [](const QString&) {});
            days.load(at(12, 14));
            for (std::uint64_t round = 1;; ++round) {
                // Many lines, so a write is long enough to be cut.
                for (int id = 1; id <= Plan::kMaxPlans; ++id) {
                    for (int d = 0; d < 62; ++d)
                        days.add(id, at(10, 14).addSeconds(std::int64_t{d} * 24 * 3600), round);
                }
                days.save();
            }
        }
        ::usleep(static_cast<useconds_t>(afterUs));
        ::kill(child, SIGKILL);
        // Waiting reaps the killed child before the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        told.clear();
        PlanDays after = make();
        after.load(at(12, 14));
        // Missing only when killed before the first save; never damaged.
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        const auto plan1 = after.days(1);
        const auto plan8 = after.days(8);
        // Equal counts for plans 1 and 8, and an equal first and last value, show every line came
        // from one save.
        ASSERT_EQ(plan1.size(), plan8.size());
        if (!plan1.empty()) {
            EXPECT_EQ(plan1.front().bytes, plan8.back().bytes) << "one save's lines";
        }
        // The temporary of a killed save is cleared at the next load.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::System).size(),
                  QFileInfo::exists(path()) ? 1 : 0);
    }
}

} // namespace
