/*
 * Checks how running programs are detected. TessaLock reads lock files in QLockFile's text layout,
 * and WineServerProbe tests for a record lock on the server's lock file inside a folder derived
 * from the prefix. Both tests also show that inspecting a lock neither takes it nor removes it.
 */
#include "migrate/TessaLock.h"
#include "platform/registry/WineServerProbe.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes QLockFile's layout by hand: process id, application name and host name, one per line.
void writeLock(const QString& path, qint64 pid, const QString& host)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(pid) + "\ntessa\n" + host.toUtf8() + "\n");
}

// A process that has ended, whose number nobody uses for the moment.
qint64 endedPid()
{
    QProcess p;
    p.start("true", {});
    p.waitForFinished();
    // Falls back to 999999 when the finished process reports id 0.
    return p.processId() ? p.processId() : 999999;
}

TEST(TessaLock, ALockOfARunningProcessIsHeldAndAStaleOneIsLeftAlone)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("instance.lock");
    // When no lock file exists, nothing is held.
    EXPECT_FALSE(TessaLock::isHeld(lock));

    QLockFile held(lock);
    ASSERT_TRUE(held.tryLock(0));
    // A lock taken by this very process through QLockFile counts as held.
    EXPECT_TRUE(TessaLock::isHeld(lock));
    EXPECT_TRUE(held.isLocked()); // looking took nothing away
    held.unlock();

    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());
    writeLock(lock, sleeper.processId(), QSysInfo::machineHostName());
    // A file naming a live process on this host counts as held even though no QLockFile holds it.
    EXPECT_TRUE(TessaLock::isHeld(lock));
    sleeper.kill();
    sleeper.waitForFinished();

    writeLock(lock, endedPid(), QSysInfo::machineHostName());
    EXPECT_FALSE(TessaLock::isHeld(lock));
    // A dead process on this host makes the lock stale. It is not held, yet the file is left in
    // place.
    EXPECT_TRUE(QFile::exists(lock)); // a stale lock is Tessa's to clear, not ours

    writeLock(lock, endedPid(), "another-machine");
    // A lock from another host is taken as held, since its process cannot be checked.
    EXPECT_TRUE(TessaLock::isHeld(lock)); // cannot be checked from here
    writeLock(lock, 0, "");
    // Process id 0 with an empty host counts as not held.
    EXPECT_FALSE(TessaLock::isHeld(lock));
}

TEST(TessaLock, LooksInTheSettingsFolderAndTheRuntimeFolder)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    const QStringList places = TessaLock::candidates(dir.filePath("app/"));
    // candidates reads the variable when called, so it is restored right after that call and
    // before any expectation.
    qputenv("XDG_RUNTIME_DIR", saved);
    // The two places are the application folder's .tessa.lock and the runtime folder's
    // tessa/instance.lock.
    EXPECT_EQ(places,
              QStringList({dir.filePath("app/.tessa.lock"), dir.filePath("tessa/instance.lock")}));

    // The runtime subfolder must exist for QLockFile to create its file there.
    QDir().mkpath(dir.filePath("tessa"));
    EXPECT_FALSE(TessaLock::anyHeld(places));
    QLockFile running(places[1]);
    ASSERT_TRUE(running.tryLock(0));
    // A lock in either one of the places is enough.
    EXPECT_TRUE(TessaLock::anyHeld(places));
}

// A child holds the wineserver's lock as the server does; F_GETLK sees only
// another process's locks.
TEST(WineServerProbe, SeesTheServerOfThePrefixOnlyWhileItHoldsItsLock)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("prefix");
    QDir().mkpath(prefix);
    EXPECT_FALSE(WineServerProbe::serves(prefix, dir.path()));
    // The server folder lies under the second argument's .wine-<uid>/server-….
    const QString folder = WineServerProbe::serverFolder(prefix, dir.path());
    ASSERT_TRUE(
        folder.startsWith(dir.path() + QStringLiteral("/.wine-%1/server-").arg(::getuid())));
    QDir().mkpath(folder);
    const QByteArray lock = QFile::encodeName(folder + "/lock");
    {
        QFile f(QString::fromUtf8(lock));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // An existing but unlocked file does not mean a server is running.
    EXPECT_FALSE(WineServerProbe::serves(prefix, dir.path())); // a lock file nobody holds

    int ready[2];
    // The pipe lets the parent wait until the child really holds the lock.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child write-locks the file's first byte. On any failure it exits without writing, so
        // the parent's read returns 0 instead of hanging, because the parent has closed its own
        // write end.
        const int fd = ::open(lock.constData(), O_WRONLY);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0)
            ::_exit(1);
        const char c = 'x';
        if (::write(ready[1], &c, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child has its lock.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    // Seen only for the matching prefix while the child lives.
    EXPECT_TRUE(WineServerProbe::serves(prefix, dir.path()));
    EXPECT_FALSE(WineServerProbe::serves(dir.path(), dir.path())); // another prefix
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Killing the child releases its fcntl lock, so the server is no longer seen.
    EXPECT_FALSE(WineServerProbe::serves(prefix, dir.path()));
}

} // namespace
