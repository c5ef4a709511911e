/*
 * Tests LocalInstanceChannel, which lets the first start claim a private folder and listen for
 * commands. Later starts send a command there and learn whether it was accepted. Only one channel
 * at a time can claim the folder. A lock left by a process that has ended does not block the next
 * claim.
 */
#include "platform/LocalInstanceChannel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Sends from another thread while this one serves the first instance.
bool sendFromAnotherStart(const QString& folder, const QString& command)
{
    // send() blocks, so it runs on its own thread while this one handles events in 20 ms slices to
    // let the listener answer; done is atomic because both threads touch it.
    std::atomic<bool> done = false;
    bool accepted = false;
    std::thread client([&] {
        LocalInstanceChannel second(folder);
        accepted = second.send(command, 3000);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    return accepted;
}

} // namespace

TEST(LocalInstanceChannel, SecondStartHandsOverItsCommand)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(folder);
    ASSERT_TRUE(first.claim());
    // Only owner bits may be set: 0x0077 covers Qt's group and other permission flags.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0); // nobody else may enter
    QStringList received;
    // The listener's return value is what send() reports: "exec" is accepted, and "quit" is
    // received but refused.
    first.listen([&](const QString& c) {
        received << c;
        return c.left(4).toLower() == "exec";
    });

    LocalInstanceChannel second(folder);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
    EXPECT_FALSE(sendFromAnotherStart(folder, "quit"));
    EXPECT_EQ(received, (QStringList{"exec", "quit"}));
}

TEST(LocalInstanceChannel, ALockLeftByACrashedInstanceIsTakenOver)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    {
        LocalInstanceChannel probe(folder); // creates the private folder
        ASSERT_TRUE(probe.claim());
    }
    // The child takes the lock and leaves through _exit, so no destructor runs and the lock file
    // stays behind with an owner that no longer runs.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(folder + "/instance.lock");
        lock.tryLock(0);
        ::_exit(0); // ends without unlocking, as a crash would
    }
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(QFileInfo::exists(folder + "/instance.lock"));
    LocalInstanceChannel next(folder);
    EXPECT_TRUE(next.claim());
    next.listen([](const QString&) { return true; });
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
}

TEST(LocalInstanceChannel, NoOneListeningMeansTheSendFails)
{
    QTemporaryDir tmp;
    LocalInstanceChannel lonely(tmp.filePath("tessa"));
    EXPECT_FALSE(lonely.send("exec", 200));
}
