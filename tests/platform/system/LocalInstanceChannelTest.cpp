#include "platform/system/LocalInstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Runs `use` on a second start's channel in another thread while this one
// serves the first instance; gives what it returned.
template <typename Use> auto fromAnotherStart(const QString& folder, Use use)
{
    std::atomic<bool> done = false;
    decltype(use(std::declval<LocalInstanceChannel&>())) result{};
    std::thread client([&] {
        LocalInstanceChannel second(QString(), folder);
        result = use(second);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    return result;
}

bool sendFromAnotherStart(const QString& folder, const QString& command)
{
    return fromAnotherStart(
        folder, [&](LocalInstanceChannel& second) { return second.send(command, 3000); });
}

} // namespace

TEST(LocalInstanceChannel, SecondStartHandsOverItsCommand)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0); // nobody else may enter
    QStringList received;
    first.listen([&](const QString& c) {
        received << c;
        return c.left(4).toLower() == "exec";
    });

    LocalInstanceChannel second(tmp.path(), folder);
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
        LocalInstanceChannel probe(tmp.path(), folder); // creates the private folder
        ASSERT_TRUE(probe.claim());
    }
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile settingsLock(tmp.filePath(".tessa.lock"));
        QLockFile socketLock(folder + "/instance.lock");
        if (!settingsLock.tryLock(0) || !socketLock.tryLock(0))
            ::_exit(1);
        ::_exit(0); // ends without unlocking, as a crash would
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(QFileInfo::exists(folder + "/instance.lock"));
    ASSERT_TRUE(QFileInfo::exists(tmp.filePath(".tessa.lock")));
    LocalInstanceChannel next(tmp.path(), folder);
    EXPECT_TRUE(next.claim());
    next.listen([](const QString&) { return true; });
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
}

// The lock that keeps a second instance out lies in the settings folder: a
// socket folder another user could have made (here one others may enter) does
// not let two instances share the settings.
TEST(LocalInstanceChannel, OneInstancePerSettingsFolderWhateverTheSocketFolder)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    LocalInstanceChannel first(tmp.path(), folder);
    EXPECT_TRUE(first.claim());
    first.listen([](const QString&) { return true; });
    EXPECT_FALSE(QFileInfo::exists(folder + "/instance.sock"));
    LocalInstanceChannel second(tmp.path(), folder);
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(second.send("exec", 200));

    // Another settings folder is another instance's business, but the socket
    // folder is the user's one: still one instance per user.
    QTemporaryDir other;
    const QString privateFolder = other.filePath("tessa");
    LocalInstanceChannel one(tmp.filePath("a"), privateFolder);
    LocalInstanceChannel two(tmp.filePath("b"), privateFolder);
    QDir().mkpath(tmp.filePath("a"));
    QDir().mkpath(tmp.filePath("b"));
    EXPECT_TRUE(one.claim());
    EXPECT_FALSE(two.claim());
}

TEST(LocalInstanceChannel, NoOneListeningMeansTheSendFails)
{
    QTemporaryDir tmp;
    LocalInstanceChannel lonely(tmp.path(), tmp.filePath("tessa"));
    EXPECT_FALSE(lonely.send("exec", 200));
}

namespace {

// Opens descriptors until the process has none left; closes them when it ends.
class DescriptorsExhausted {
public:
    DescriptorsExhausted()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit low = m_saved;
        low.rlim_cur = std::min<rlim_t>(m_saved.rlim_cur, 4096);
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            m_fds.push_back(fd);
        }
    }
    ~DescriptorsExhausted() { release(); }
    void release()
    {
        for (int fd : m_fds)
            ::close(fd);
        m_fds.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }

private:
    rlimit m_saved{};
    std::vector<int> m_fds;
};

// Connects the socket fd to the instance's socket at path.
bool connectSocket(int fd, const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && !connectSocket(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Serves the instance until the condition holds or the deadline passes; the
// condition's last answer.
template <typename Condition> bool serveUntil(Condition condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() >= ms)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Serves the instance for a while, whatever happens.
void serveFor(int ms)
{
    serveUntil([] { return false; }, ms);
}

// Something to read on fd, or its end: the instance has answered or closed.
bool readable(int fd)
{
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) >= 0;
}

} // namespace

// A connection that comes while the process has no descriptor left cannot be
// taken at once; the socket stays, and the waiting start is served later.
TEST(LocalInstanceChannel, ListensAgainAfterRunningOutOfDescriptors)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    int accepted = 0;
    first.listen([&](const QString&) { return ++accepted > 0; });
    const QString socketPath = folder + "/instance.sock";

    const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(waiting, 0);
    {
        DescriptorsExhausted exhausted;
        ASSERT_TRUE(connectSocket(waiting, socketPath));
        serveFor(300);
    }
    EXPECT_TRUE(QFileInfo::exists(socketPath));
    ASSERT_EQ(::write(waiting, "exec\n", 5), 5);
    serveUntil([&] { return readable(waiting); }, 5000);
    char answer[16] = {};
    EXPECT_EQ(::recv(waiting, answer, sizeof answer - 1, MSG_DONTWAIT), 3);
    EXPECT_STREQ(answer, "ok\n");
    ::close(waiting);
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
    EXPECT_EQ(accepted, 2);
}

// A peer that connects and says nothing, or half a command, is let go after a
// short while, so it cannot hold a descriptor for ever.
TEST(LocalInstanceChannel, IdleAndHalfSentConnectionsAreClosed)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    first.listen([](const QString&) { return true; });
    const int idle = connectTo(folder + "/instance.sock");
    const int half = connectTo(folder + "/instance.sock");
    ASSERT_GE(idle, 0);
    ASSERT_GE(half, 0);
    ASSERT_EQ(::write(half, "ex", 2), 2);
    serveUntil([&] { return readable(idle) && readable(half); }, 10000);
    for (int fd : {idle, half}) {
        char byte = 0;
        // End of file: the program has closed its side.
        EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), 0);
        ::close(fd);
    }
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
}

// A peer that sends its command and goes before the answer, or sends an
// endless line, costs the instance nothing: no signal for the write to a
// closed socket, no unbounded buffer.
TEST(LocalInstanceChannel, APeerThatGoesEarlyOrSendsTooMuchIsLetGo)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    int commands = 0;
    first.listen([&](const QString&) { return ++commands > 0; });
    const int gone = connectTo(folder + "/instance.sock");
    const int flood = connectTo(folder + "/instance.sock");
    ASSERT_GE(gone, 0);
    ASSERT_GE(flood, 0);
    ASSERT_EQ(::write(gone, "exec\n", 5), 5);
    ::close(gone);
    const QByteArray tooLong(8192, 'x');
    ASSERT_EQ(::send(flood, tooLong.constData(), static_cast<size_t>(tooLong.size()), 0),
              tooLong.size());
    serveUntil([&] { return readable(flood); }, 5000);
    char byte = 0;
    EXPECT_EQ(::recv(flood, &byte, 1, MSG_DONTWAIT), 0) << "closed without an answer";
    ::close(flood);
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
    EXPECT_EQ(commands, 2);
}

namespace {

std::optional<QByteArray> askFromAnotherStart(const QString& folder, const QString& question)
{
    return fromAnotherStart(
        folder, [&](LocalInstanceChannel& second) { return second.ask(question, 3000); });
}

} // namespace

// A question gets one line back; commands and questions do not mix.
TEST(LocalInstanceChannel, QuestionsAreAnsweredWithOneLine)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    QStringList commands;
    first.listen([&](const QString& c) {
        commands << c;
        return true;
    });
    EXPECT_FALSE(askFromAnotherStart(folder, "status")) << "no responder yet";
    first.answer([](const QString& q) -> std::optional<QByteArray> {
        if (q == "status")
            return QByteArray("{\"entry\":\"デモ回線\"}");
        if (q == "two lines")
            return QByteArray("a\nb");
        if (q == "long")
            return QByteArray(LocalInstanceChannel::kMaxAnswer + 1, 'x');
        return std::nullopt;
    });
    EXPECT_EQ(askFromAnotherStart(folder, "status"), QByteArray("{\"entry\":\"デモ回線\"}"));
    EXPECT_FALSE(askFromAnotherStart(folder, "unknown"));
    EXPECT_FALSE(askFromAnotherStart(folder, "two lines"));
    EXPECT_FALSE(askFromAnotherStart(folder, "long"));
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
    EXPECT_EQ(commands, QStringList{"exec"}); // questions never reach the command handler
}

TEST(LocalInstanceChannel, NoOneListeningMeansNoAnswer)
{
    QTemporaryDir tmp;
    LocalInstanceChannel lonely(tmp.path(), tmp.filePath("tessa"));
    EXPECT_FALSE(lonely.ask("status", 200));
}

// The peer check, not only the private folder, keeps another user out: the
// folder and socket are opened to everyone here, and the other user still
// gets nothing.
TEST(LocalInstanceChannel, APeerOfAnotherUserGetsNoAnswer)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    first.listen([](const QString&) { return true; });
    first.answer([](const QString&) { return std::optional<QByteArray>("secret"); });
    const QString socket = folder + "/instance.sock";
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0777), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = connectTo(socket);
        if (fd < 0)
            ::_exit(3);
        const char question[] = "?status\n";
        // The instance may have closed the connection already: no answer either.
        if (::send(fd, question, sizeof question - 1, MSG_NOSIGNAL) < 0)
            ::_exit(errno == EPIPE || errno == ECONNRESET ? 0 : 4);
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf); // the end of the connection, or an answer
        ::_exit(n > 0 ? 1 : 0);
    }
    int status = 0;
    QElapsedTimer t;
    t.start();
    while (::waitpid(child, &status, WNOHANG) == 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2-4: the test could not act";
}

// Peers that open connections and stay silent, more than are served at once,
// cannot keep a question or a command out: the oldest silent one is let go.
TEST(LocalInstanceChannel, SilentConnectionsCannotKeepAnHonestOneOut)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("tessa");
    LocalInstanceChannel first(tmp.path(), folder);
    ASSERT_TRUE(first.claim());
    int commands = 0;
    first.listen([&](const QString&) { return ++commands > 0; });
    first.answer([](const QString&) { return std::optional<QByteArray>("{}"); });
    std::vector<int> silent;
    for (int i = 0; i < LocalInstanceChannel::kMaxConnections + 8; ++i) {
        silent.push_back(connectTo(folder + "/instance.sock"));
        ASSERT_GE(silent.back(), 0);
        QCoreApplication::processEvents(); // taken as it comes
    }
    EXPECT_EQ(askFromAnotherStart(folder, "status"), QByteArray("{}"));
    EXPECT_TRUE(sendFromAnotherStart(folder, "exec"));
    EXPECT_EQ(commands, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(readable(silent[static_cast<std::size_t>(i)])) << "the oldest let go: " << i;
    for (int fd : silent)
        ::close(fd);
}
