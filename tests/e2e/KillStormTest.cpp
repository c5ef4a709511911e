// Fifty runs of the real program, each killed at a random moment of its save
// at the end: every run leaves the settings file as it was before the run or
// as the whole new save, never a mixture of the two.
#include "support/E2eFiles.h"
#include "support/TessaProcess.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

QStringList temporaries(const QString& home)
{
    return QDir(home).entryList({"tsDef.ini.??????"}, QDir::Files | QDir::Hidden);
}

// The settings before each run: three connections, 30 hours.
const QByteArray kOld = "[DEF]\r\nSplash=True\r\n[FOPT]\r\nLog=True\r\n"
                        "[CTIME]\r\nCount=3\r\nSum=1900/01/02 06:00:00\r\n";

// Every section of a normal end, with a key of each that the old file lacks.
const char* const kWholeSave[] = {
    "[DEF]\r\n",  "\r\nNow=",       "\r\nUserDEF=False\r\n", "[FOPT]\r\n",
    "\r\nP_Pop=", "[EFRM]\r\n",     "\r\nRest=False\r\n",    "[CTEL]\r\n",
    "[CPRB]\r\n", "\r\nLimitMem=",  "[CTCLOSE]\r\n",         "\r\nArIvNext=",
    "[CLOG]\r\n", "\r\nPCloseDay=", "\r\nLimitDBL=15",       "\r\nFormTop=",
};

} // namespace

TEST(KillStorm, EveryKilledSaveLeavesTheOldFileOrTheWholeNewOne)
{
    // Ten homes side by side, five runs in each: one connection of up to five
    // seconds (time for a slow start to see it) is counted (count and time change together), then
    // SIGTERM and a SIGKILL 0 to 30 ms later, or a SIGKILL alone in every fifth run.
    constexpr int kHomes = 10;
    constexpr int kRounds = 5;
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    RecordProperty("seed", std::to_string(seed));
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    for (int h = 0; h < kHomes; ++h) {
        homes.push_back(std::make_unique<QTemporaryDir>());
        E2eFiles::write(homes.back()->filePath("line.txt"), "entry B\nat 0 8192 B\nat 5 gone B\n");
    }
    int oldKept = 0;
    int newSaved = 0;
    int temporariesLeft = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<TessaProcess>> runs;
        for (const auto& home : homes) {
            E2eFiles::write(home->filePath("tsDef.ini"), kOld);
            QFile::remove(home->filePath("MyLog.log"));
            runs.push_back(std::make_unique<TessaProcess>(
                home->path(), QStringList{"--dialup=sim:" + home->filePath("line.txt")}));
        }
        for (int h = 0; h < kHomes; ++h) {
            const QString home = homes[h]->path();
            ASSERT_TRUE(E2eFiles::waitForContent(home + "/MyLog.log", 30000))
                << "home " << h << " round " << round << ": "
                << runs[h]->stderrText().toStdString();
            // The start has removed what the killed run before it left.
            EXPECT_TRUE(temporaries(home).isEmpty())
                << "round " << round << ": " << temporaries(home).join(' ').toStdString();
        }
        for (int h = 0; h < kHomes; ++h) {
            const bool killOnly = (round * kHomes + h) % 5 == 4;
            const auto delayUs = static_cast<useconds_t>(random.bounded(30000));
            if (!killOnly) {
                runs[h]->signal(SIGTERM);
                ::usleep(delayUs);
            }
            runs[h]->signal(SIGKILL);
        }
        for (int h = 0; h < kHomes; ++h) {
            ASSERT_TRUE(runs[h]->waitForExit());
            const QByteArray now = E2eFiles::read(homes[h]->filePath("tsDef.ini"));
            temporariesLeft += static_cast<int>(temporaries(homes[h]->path()).size());
            if (now == kOld) {
                ++oldKept;
                continue;
            }
            ++newSaved;
            const std::string where = "home " + std::to_string(h) + " round " +
                                      std::to_string(round) + ":\n" + now.toStdString();
            EXPECT_EQ(E2eFiles::valueIn(now, "CTIME", "Count"), "4") << where;
            EXPECT_GT(E2eFiles::valueIn(now, "CTIME", "Sum"), "1900/01/02 06:00:00") << where;
            EXPECT_LE(E2eFiles::valueIn(now, "CTIME", "Sum"), "1900/01/02 06:00:30") << where;
            for (const char* part : kWholeSave)
                EXPECT_TRUE(now.contains(part)) << part << " missing in " << where;
            EXPECT_TRUE(now.endsWith("\r\n")) << where;
        }
    }
    // A last, normal start and end in each home: the leftovers of the last
    // killed runs go, and the file is saved whole.
    std::vector<std::unique_ptr<TessaProcess>> last;
    for (const auto& home : homes) {
        E2eFiles::write(home->filePath("tsDef.ini"), kOld);
        last.push_back(std::make_unique<TessaProcess>(
            home->path(), QStringList{"--dialup=sim:" + home->filePath("line.txt")}));
    }
    for (int h = 0; h < kHomes; ++h) {
        ASSERT_TRUE(last[h]->waitUntilReady());
        EXPECT_TRUE(waitUntil([&] { return temporaries(homes[h]->path()).isEmpty(); }, 10000, 30))
            << "home " << h;
        last[h]->signal(SIGTERM);
    }
    for (int h = 0; h < kHomes; ++h) {
        ASSERT_TRUE(last[h]->waitForExit());
        EXPECT_EQ(last[h]->exitCode(), 0);
        const QByteArray saved = E2eFiles::read(homes[h]->filePath("tsDef.ini"));
        EXPECT_TRUE(saved.contains("\r\nNow=") && saved.endsWith("\r\nRest=False\r\n"))
            << saved.toStdString();
    }
    std::printf("kill storm (seed %u): %d runs kept the old file, %d saved the new one, "
                "%d temporaries left by kills and removed at the next start\n",
                seed, oldKept, newSaved, temporariesLeft);
    EXPECT_EQ(oldKept + newSaved, kHomes * kRounds);
}
