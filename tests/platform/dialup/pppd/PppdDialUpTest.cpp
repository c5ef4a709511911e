/*
 * Tests for PppdDialUp, run against a process file system, peers folder and run folder that the
 * fixture builds in a temporary directory, with a FakeClock deciding when the layer looks at the
 * system again. The fixture writes comm, cmdline, stat and status files for each made-up process.
 * connections() turns enumConnections and readStatus into one "entry#handle=state" string for the
 * tests to compare. The hang-up tests start StandIn processes so that a sent signal can really be
 * observed. PppdDialUpChanges adds a loadavg file whose last field gives the last process id
 * handed out, which drives the change watch between whole reads.
 */
#include "platform/dialup/pppd/PppdDialUp.h"
#include "fakes/FakeClock.h"
#include "platform/dialup/NetInterfaceTable.h"
#include "platform/dialup/pppd/StandIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open fails the test while
// the caller goes on.
void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// startTime lands in the 22nd stat field, the start time field, which lets the layer tell a reused
// id from the same process (7000 against 7001 in the IdReused case).
QByteArray statText(std::uint32_t pid, std::uint64_t startTime)
{
    return QByteArray::number(pid) + " (pppd) S 1 1 1 0 -1 4194560 100 0 0 0 0 0 0 0 20 0 1 0 " +
           QByteArray::number(startTime) + " 1000 200\n";
}

// A process file system, peers folder and run folder made up by the test.
class PppdDialUpTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(proc);
        QDir().mkpath(peers);
        QDir().mkpath(run);
    }

    // The fields are the peers folder, a list holding the single run folder, and the process root,
    // in the order Paths declares them.
    PppdDialUp::Paths paths() const { return {peers, {run}, proc}; }

    // cmdline is NUL-separated with a trailing NUL, and the status Uid line repeats the id four
    // times. uid defaults to the test's own user, so most processes count as the user's own.
    void addProcess(std::uint32_t pid, const QByteArray& comm, const QList<QByteArray>& args,
                    std::uint64_t startTime = 5000, std::uint32_t uid = ::getuid())
    {
        const QString dir = proc + u'/' + QString::number(pid);
        QDir().mkpath(dir);
        writeFile(dir + QStringLiteral("/comm"), comm + '\n');
        writeFile(dir + QStringLiteral("/cmdline"), args.join('\0') + '\0');
        writeFile(dir + QStringLiteral("/stat"), statText(pid, startTime));
        const QByteArray id = QByteArray::number(uid);
        writeFile(dir + QStringLiteral("/status"),
                  "Name:\t" + comm + "\nUid:\t" + id + '\t' + id + '\t' + id + '\t' + id + '\n');
    }
    // Deleting the folder is how a process ending looks to the layer.
    void removeProcess(std::uint32_t pid)
    {
        QDir(proc + u'/' + QString::number(pid)).removeRecursively();
    }

    // Each connection becomes entry#handle=state, or the negated error code if readStatus fails,
    // joined by spaces in enumeration order. For example, one dialling pppd 101 on entry A gives
    // "A#101=2".
    QString connections(PppdDialUp& line)
    {
        std::vector<DialUpConnection> list;
        EXPECT_EQ(line.enumConnections(list), 0);
        QStringList parts;
        for (const DialUpConnection& c : list) {
            DialUpStatus status;
            const std::int32_t code = line.readStatus(c.handle, status);
            parts << QStringLiteral("%1#%2=%3")
                         .arg(c.entryName)
                         .arg(c.handle)
                         .arg(code == 0 ? status.state : -code);
        }
        return parts.join(u' ');
    }

    // proc, peers and run are built from root in declaration order, so root must stay declared
    // above them.
    QTemporaryDir root;
    QString proc = root.filePath(QStringLiteral("proc"));
    QString peers = root.filePath(QStringLiteral("peers"));
    QString run = root.filePath(QStringLiteral("run"));
    FakeClock clock;
};

// Hidden names, names ending in "~", ".dpkg-old" leftovers and subfolders are expected to be
// skipped, while a UTF-8 name is kept and sorted after the ASCII ones.
TEST_F(PppdDialUpTest, ListsThePeerFilesSorted)
{
    for (const char* name : {"b-isp", "a-isp", "デモ回線", ".hidden", "old~", "isp.dpkg-old"})
        writeFile(peers + u'/' + QString::fromUtf8(name), "noauth\n");
    QDir().mkpath(peers + QStringLiteral("/folder"));
    PppdDialUp line(clock, paths());
    QStringList names;
    EXPECT_EQ(line.listEntries(names), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("a-isp"), QStringLiteral("b-isp"),
                                  QStringLiteral("デモ回線")}));
}

TEST_F(PppdDialUpTest, AMissingPeersFolderIsAnEmptyPhoneBook)
{
    PppdDialUp line(clock, {root.filePath(QStringLiteral("none")), {run}, proc});
    // The list starts non-empty to show that a failed listEntries clears it.
    QStringList names{QStringLiteral("stale")};
    EXPECT_EQ(line.listEntries(names), DialUpCode::kCannotOpenPhonebook);
    EXPECT_TRUE(names.isEmpty());
}

// Only 101 (call A) and 102 (file inside the peers folder, entry B) count. 103 carries a
// NetworkManager ipparam, 104's comm is not pppd, 105 names no entry, 106's entry leaves the peers
// folder, and 9's stat cannot be parsed.
TEST_F(PppdDialUpTest, FindsThePppdOfEachEntryOnly)
{
    addProcess(101, "pppd", {"/usr/sbin/pppd", "call", "A"});
    addProcess(102, "pppd", {"pppd", "file", (peers + QStringLiteral("/B")).toUtf8()});
    addProcess(103, "pppd",
               {"pppd", "call", "A", "ipparam", "/org/freedesktop/NetworkManager/PPP/1"});
    addProcess(104, "sleep", {"pppd", "call", "A"});
    addProcess(105, "pppd", {"pppd", "/dev/ttyS0", "nodetach"});
    addProcess(106, "pppd", {"pppd", "call", "../A"});
    addProcess(9, "pppd", {"pppd", "call", "C"});
    writeFile(proc + QStringLiteral("/9/stat"), "9 (pppd) broken");
    // Non-numeric and zero folders in /proc must be passed over.
    QDir().mkpath(proc + QStringLiteral("/self"));
    QDir().mkpath(proc + QStringLiteral("/0"));
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2 B#102=2"));
}

// Another local user's program named pppd that calls the same entry and never
// connects comes first by id; it must not hide the user's own pppd.
TEST_F(PppdDialUpTest, AnotherUsersPppdNeitherHidesNorStandsInForTheUsersOwn)
{
    const std::uint32_t stranger = ::getuid() + 4242;
    addProcess(101, "pppd", {"pppd", "call", "A"}, 5000, stranger);
    addProcess(102, "pppd", {"pppd", "call", "A"});
    addProcess(103, "pppd", {"pppd", "call", "B"}, 5000, stranger);
    // The pid file names the stranger's 101 with a live interface. The user's 102 must still be
    // listed, dialling, while 101 and 103 are never reported.
    writeFile(run + QStringLiteral("/ppp-A.pid"), "101\nlo\n");
    // As root the test's pid file would be root's and vouch for 101: give it away.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(run + QStringLiteral("/ppp-A.pid")).constData(),
                          stranger, stranger),
                  0);
    }
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#102=2"));
}

// Within kSnapshotMs the cached look answers even after the process is gone and a pid file has
// appeared.
TEST_F(PppdDialUpTest, OneLookAtTheSystemServesATick)
{
    addProcess(101, "pppd", {"pppd", "call", "A"});
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2"));
    removeProcess(101);
    writeFile(run + QStringLiteral("/ppp-A.pid"), "101\nppp0\n");
    clock.advanceMs(PppdDialUp::kSnapshotMs - 1);
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2"));
    // Reaching exactly kSnapshotMs forces a new look, which finds nothing and makes handle 101
    // unknown.
    clock.advanceMs(1);
    EXPECT_EQ(connections(line), QString());
    DialUpStatus status;
    EXPECT_EQ(line.readStatus(101, status), DialUpCode::kInvalidHandle);
}

// name becomes the test-name suffix, and state is the status expected for entry A's pppd 101.
struct PidFileCase {
    const char* name;
    const char* fileName; // "" for no pid file
    QByteArray contents;
    std::int32_t state;
};

class PppdDialUpStates : public PppdDialUpTest,
                         public ::testing::WithParamInterface<PidFileCase> {};

TEST_P(PppdDialUpStates, FollowThePidFileAndTheInterface)
{
    // The connected case names lo as pppd's interface, so it can only pass on a host where lo is
    // up, running and holds an IPv4 address.
    if (GetParam().state == DialUpState::kConnected) {
        const std::optional<NetInterfaceTable> table = NetInterfaceTable::read();
        const NetInterfaceTable::Interface* lo = table ? table->find("lo") : nullptr;
        if (lo == nullptr || !lo->up || !lo->running || !lo->ipv4)
            GTEST_SKIP() << "needs the loopback interface up with an IPv4 address";
    }
    addProcess(101, "pppd", {"pppd", "call", "A"});
    // An empty fileName means no pid file is written.
    if (*GetParam().fileName != '\0')
        writeFile(run + u'/' + QString::fromUtf8(GetParam().fileName), GetParam().contents);
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#101=%1").arg(GetParam().state));
}

// A pid file with no interface line, an interface that is absent, a file named for a unit instead
// of the entry, or a file naming another process all leave the state at 2. Only ppp-A.pid naming
// 101 and the live lo gives the other state.
INSTANTIATE_TEST_SUITE_P(
    Table, PppdDialUpStates,
    ::testing::Values(PidFileCase{"NoPidFile", "", "", 2},
                      PidFileCase{"LinkFileBeforeConnect", "ppp-A.pid", "101\n", 2},
                      PidFileCase{"InterfaceNotThere", "ppp-A.pid", "101\nppp97\n", 2},
                      PidFileCase{"UnitNotThere", "ppp97.pid", "101\n", 2},
                      PidFileCase{"OtherProcess", "ppp-A.pid", "102\nlo\n", 2},
                      PidFileCase{"InterfaceUpWithAddress", "ppp-A.pid", "101\nlo\n", 8192}),
    [](const ::testing::TestParamInfo<PidFileCase>& info) { return info.param.name; });

// The process id in the name keeps this entry apart from other pppd entries on the real /proc.
QByteArray uniqueEntry()
{
    return "tessa-test-" + QByteArray::number(::getpid());
}

TEST_F(PppdDialUpTest, HangUpSendsSigtermToTheRealPppd)
{
    StandIn pppd({"call", uniqueEntry(), "nodetach"});
    ASSERT_TRUE(pppd.started());
    // Here the real /proc is read, so the StandIn process is found by its actual command line.
    PppdDialUp line(clock, {peers, {run}, QStringLiteral("/proc")});
    std::vector<DialUpConnection> list;
    line.enumConnections(list);
    const auto ours = [](const std::vector<DialUpConnection>& all) {
        return std::count_if(all.begin(), all.end(), [](const DialUpConnection& c) {
            return c.entryName == QString::fromUtf8(uniqueEntry());
        });
    };
    ASSERT_EQ(ours(list), 1);
    const auto it = std::find_if(list.begin(), list.end(), [](const DialUpConnection& c) {
        return c.entryName == QString::fromUtf8(uniqueEntry());
    });
    // A connection's handle is its pppd's process id.
    EXPECT_EQ(it->handle, pppd.pid());

    EXPECT_EQ(line.hangUp(pppd.pid()), 0);
    EXPECT_TRUE(pppd.receivedTerm(5000));
    ASSERT_TRUE(pppd.waitForExit(5000));
    // The hang-up dropped the look taken before it, without the clock moving.
    line.enumConnections(list);
    // Without the clock moving, the snapshot would still list the pppd, so hangUp must have
    // dropped it.
    EXPECT_EQ(ours(list), 0);
}

// A pppd the user may not signal (root started it): the refusal is the answer,
// not a success.
TEST_F(PppdDialUpTest, AHangUpTheSystemRefusesIsReported)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run a pppd that the test's second user may not signal";
    const QByteArray entry = uniqueEntry(); // named by this process, not the child
    StandIn pppd({"call", entry, "nodetach"});
    ASSERT_TRUE(pppd.started());
    // The child drops to id 65534 and tries the hang-up, passing the result out as its exit code.
    // Exit codes 100 and 101 mark failing to drop rights and not finding the entry.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(100);
        // The child builds its own clock and layer, sharing no cached look with the parent.
        FakeClock otherClock;
        PppdDialUp line(otherClock, {peers, {run}, QStringLiteral("/proc")});
        std::vector<DialUpConnection> list;
        line.enumConnections(list);
        for (const DialUpConnection& c : list) {
            if (c.entryName == QString::fromUtf8(entry))
                ::_exit(line.hangUp(c.handle));
        }
        ::_exit(101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), DialUpCode::kAccessDenied);
    // A 300 ms wait shows that no SIGTERM arrived.
    EXPECT_FALSE(pppd.receivedTerm(300));
}

// apply edits the made-up /proc between the look and the hang-up, and signalled says whether
// SIGTERM is expected.
struct Change {
    const char* name;
    std::function<void(PppdDialUpTest&, std::uint32_t)> apply;
    bool signalled;
};

class PppdDialUpHangUp : public PppdDialUpTest, public ::testing::WithParamInterface<Change> {};

// The id seen at the last look is checked again just before the signal: a
// process that is no longer that entry's pppd is left alone.
TEST_P(PppdDialUpHangUp, ChecksTheProcessAgain)
{
    // The real process gives a signal somewhere observable, while its made-up /proc entry, which
    // the layer reads, says pppd calling A with start time 7000.
    StandIn target({"call", "elsewhere"});
    ASSERT_TRUE(target.started());
    addProcess(target.pid(), "pppd", {"pppd", "call", "A"}, 7000);
    PppdDialUp line(clock, paths());
    ASSERT_EQ(connections(line), QStringLiteral("A#%1=2").arg(target.pid()));
    GetParam().apply(*this, target.pid());
    EXPECT_EQ(line.hangUp(target.pid()),
              GetParam().signalled ? DialUpCode::kSuccess : DialUpCode::kInvalidHandle);
    // It waits long when a signal is expected and briefly when it is not.
    EXPECT_EQ(target.receivedTerm(GetParam().signalled ? 5000 : 300), GetParam().signalled);
}

// Each change (a new start time, a comm other than pppd, another entry, or the folder gone) must
// make the hang-up refuse the handle.
INSTANTIATE_TEST_SUITE_P(
    Table, PppdDialUpHangUp,
    ::testing::Values(
        Change{"Unchanged", [](PppdDialUpTest&, std::uint32_t) {}, true},
        Change{"IdReused",
               [](PppdDialUpTest& t, std::uint32_t pid) {
                   t.addProcess(pid, "pppd", {"pppd", "call", "A"}, 7001);
               },
               false},
        Change{"OtherProgram",
               [](PppdDialUpTest& t, std::uint32_t pid) {
                   t.addProcess(pid, "bash", {"pppd", "call", "A"}, 7000);
               },
               false},
        Change{"OtherEntry",
               [](PppdDialUpTest& t, std::uint32_t pid) {
                   t.addProcess(pid, "pppd", {"pppd", "call", "B"}, 7000);
               },
               false},
        Change{"Ended", [](PppdDialUpTest& t, std::uint32_t pid) { t.removeProcess(pid); }, false}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// Both handle 0 and a handle never listed (202) are refused by readStatus and by hangUp.
TEST_F(PppdDialUpTest, NoHandleOrAnUnknownOneIsRefused)
{
    addProcess(101, "pppd", {"pppd", "call", "A"});
    PppdDialUp line(clock, paths());
    DialUpStatus status;
    EXPECT_EQ(line.readStatus(0, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line.readStatus(202, status), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line.hangUp(0), DialUpCode::kInvalidHandle);
    EXPECT_EQ(line.hangUp(202), DialUpCode::kInvalidHandle);
}

TEST(PppdDialUpPaths, TakeTheEnvironment)
{
    qputenv("TESSA_PPP_PEERS", "/opt/peers");
    // The run list splits on ":" and drops empty pieces, so "/a:/b/c:" gives two folders.
    qputenv("TESSA_PPP_RUN", "/a:/b/c:");
    const PppdDialUp::Paths set = PppdDialUp::Paths::fromEnvironment();
    // The variables are unset before the second call so that it sees the defaults.
    qunsetenv("TESSA_PPP_PEERS");
    qunsetenv("TESSA_PPP_RUN");
    EXPECT_EQ(set.peersDir, QStringLiteral("/opt/peers"));
    EXPECT_EQ(set.runDirs, (QStringList{QStringLiteral("/a"), QStringLiteral("/b/c")}));
    const PppdDialUp::Paths unset = PppdDialUp::Paths::fromEnvironment();
    EXPECT_EQ(unset.peersDir, QStringLiteral("/etc/ppp/peers"));
    EXPECT_EQ(unset.runDirs, (QStringList{QStringLiteral("/run"), QStringLiteral("/run/pppd")}));
    EXPECT_EQ(unset.procRoot, QStringLiteral("/proc"));
}

} // namespace

// With a process file system that tells the last process id handed out, /proc
// is read again only on a change or once the safety interval has passed.
class PppdDialUpChanges : public PppdDialUpTest {
public:
    void setLastPid(std::uint32_t pid)
    {
        // Only the last field, the last process id, matters here.
        writeFile(proc + QStringLiteral("/loadavg"),
                  "0.10 0.05 0.01 1/120 " + QByteArray::number(pid) + '\n');
    }
    void nextTick() { clock.advanceMs(500); }
};

TEST_F(PppdDialUpChanges, APppdGoneWithoutATraceIsSeenAtTheRecheck)
{
    setLastPid(300);
    addProcess(101, "pppd", {"pppd", "call", "A"});
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2"));
    // A pppd that dies while dialling leaves no pid file to go and no
    // interface: the look at the known processes finds it gone.
    removeProcess(101);
    // The last id stays at 300, so no change is seen. The loop ends at the last multiple of 500
    // below kRecheckMs, and the following tick crosses it.
    for (std::int64_t waited = 500; waited < PppdDialUp::kRecheckMs; waited += 500) {
        nextTick();
        EXPECT_EQ(connections(line), QStringLiteral("A#101=2")) << waited;
    }
    nextTick();
    EXPECT_EQ(connections(line), QString());
}

TEST_F(PppdDialUpChanges, ANewPppdIsFoundDiallingAtTheNextTick)
{
    setLastPid(300);
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QString());
    // Only 302, above the old last id 300, is a new pppd; the shell 301 has no entry.
    addProcess(302, "pppd", {"pppd", "call", "A"});
    addProcess(301, "sh", {"sh", "-c", "pon A"});
    setLastPid(302);
    nextTick();
    EXPECT_EQ(connections(line), QStringLiteral("A#302=2"));
}

TEST_F(PppdDialUpChanges, AShellThatBecomesPppdIsFoundWhileYoung)
{
    setLastPid(300);
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QString());
    addProcess(301, "sh", {"sh", "/usr/bin/pon", "A"});
    setLastPid(301);
    nextTick();
    EXPECT_EQ(connections(line), QString());
    // The process keeps the same id and the last id does not move, yet a young process is looked
    // at again and found once it has become pppd.
    addProcess(301, "pppd", {"/usr/sbin/pppd", "call", "A"});
    nextTick();
    EXPECT_EQ(connections(line), QStringLiteral("A#301=2"));
}

TEST_F(PppdDialUpChanges, ANewProcessIsNoLongerFollowedOnceGrownUp)
{
    setLastPid(300);
    addProcess(102, "pppd", {"pppd", "call", "B"});
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("B#102=2"));
    addProcess(301, "sh", {"sh"});
    setLastPid(301);
    nextTick();
    EXPECT_EQ(connections(line), QStringLiteral("B#102=2"));
    // Past kYoungMs, process 301 is no longer followed.
    clock.advanceMs(PppdChangeWatch::kYoungMs + 1);
    EXPECT_EQ(connections(line), QStringLiteral("B#102=2"));
    // Became pppd too late to be followed, and no safety read has come yet.
    addProcess(301, "pppd", {"pppd", "call", "A"});
    nextTick();
    EXPECT_EQ(connections(line), QStringLiteral("B#102=2"));
    // The safety read takes in all of /proc and finds the late pppd.
    clock.advanceMs(PppdDialUp::kSafetyScanMs);
    EXPECT_EQ(connections(line), QStringLiteral("B#102=2 A#301=2"));
}

TEST_F(PppdDialUpChanges, ABurstOfNewProcessesReadsAllOfProc)
{
    setLastPid(300);
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QString());
    // Older than the last id seen, so only a whole read finds it.
    addProcess(150, "pppd", {"pppd", "call", "A"});
    // More than kMaxNewProcesses new ids triggers a whole read, which also finds the older id 150.
    setLastPid(300 + PppdChangeWatch::kMaxNewProcesses + 1);
    nextTick();
    EXPECT_EQ(connections(line), QStringLiteral("A#150=2"));
}

TEST_F(PppdDialUpChanges, ShortLivedProcessesDoNotReadAllOfProc)
{
    setLastPid(300);
    addProcess(101, "pppd", {"pppd", "call", "A"});
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2"));
    removeProcess(101);
    // Five hundred processes started and ended between two ticks, as during a build.
    setLastPid(800);
    nextTick();
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2")) << "no whole read of /proc";
}

TEST_F(PppdDialUpChanges, APidFileAppearingIsAChange)
{
    setLastPid(300);
    addProcess(101, "pppd", {"pppd", "call", "A"});
    PppdDialUp line(clock, paths());
    EXPECT_EQ(connections(line), QStringLiteral("A#101=2"));
    // The new pid file counts as a change, so the look taken at this tick also sees 101 gone.
    writeFile(run + QStringLiteral("/ppp-A.pid"), "101\nppp97\n");
    removeProcess(101);
    nextTick();
    EXPECT_EQ(connections(line), QString()) << "the pid file made it look again";
}

TEST_F(PppdDialUpChanges, ThePeersFolderIsListedWhenItChanges)
{
    writeFile(peers + QStringLiteral("/A"), "noauth\n");
    PppdDialUp line(clock, paths());
    QStringList names;
    EXPECT_EQ(line.listEntries(names), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("A")});
    // Each listEntries follows the folder's changes without the clock moving, including a rename,
    // a removal, which gives the phonebook error and an empty list, and a new folder.
    writeFile(peers + QStringLiteral("/B"), "noauth\n");
    EXPECT_EQ(line.listEntries(names), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QFile::rename(peers + QStringLiteral("/A"), peers + QStringLiteral("/C"));
    EXPECT_EQ(line.listEntries(names), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    QDir(peers).removeRecursively();
    EXPECT_EQ(line.listEntries(names), DialUpCode::kCannotOpenPhonebook);
    EXPECT_TRUE(names.isEmpty());
    QDir().mkpath(peers);
    writeFile(peers + QStringLiteral("/D"), "noauth\n");
    EXPECT_EQ(line.listEntries(names), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("D")});
}

TEST(PppdChangeWatchText, LastPidOfLoadavg)
{
    // The last field is parsed as the last id, while a missing field, a non-numeric one or empty
    // text gives nullopt.
    EXPECT_EQ(PppdChangeWatch::lastPidOf("0.10 0.05 0.01 1/120 4567\n"), 4567u);
    EXPECT_EQ(PppdChangeWatch::lastPidOf("0.10 0.05 0.01 1/120\n"), std::nullopt);
    EXPECT_EQ(PppdChangeWatch::lastPidOf("0.10 0.05 0.01 1/120 x\n"), std::nullopt);
    EXPECT_EQ(PppdChangeWatch::lastPidOf(""), std::nullopt);
}
