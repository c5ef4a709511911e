/*
 * A helper thread keeps a set number of Unix socket connections open to the running program's
 * instance socket, sending nothing and reconnecting each one the program closes. With eight such
 * peers held, the test asks --status ten times and starts a second instance, which must hand over.
 * At the end the one connection must be counted once.
 */
#include "support/E2eFiles.h"
#include "support/TessaProcess.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Peers of this user that connect to the instance socket and say nothing,
// each connecting again as soon as the program lets it go.
class SilentPeers {
public:
    // m_thread is declared last, so it starts only once m_path and m_fds are built, and it runs
    // from construction on.
    SilentPeers(const QString& socketPath, int count)
        : m_path(QFile::encodeName(socketPath)), m_fds(static_cast<std::size_t>(count), -1),
          m_thread([this] { run(); })
    {
    }
    // The fds are closed only after join, since run() rewrites m_fds until it sees m_stop; poll's
    // 10 ms timeout bounds how long that takes.
    ~SilentPeers()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    SilentPeers(const SilentPeers&) = delete;
    SilentPeers& operator=(const SilentPeers&) = delete;

    int open() const { return m_open; }

private:
    // Each pass reconnects every slot holding -1, then polls the open ones for 10 ms; a slot the
    // program ended is closed and set back to -1 for the next pass.
    void run()
    {
        while (!m_stop) {
            std::vector<pollfd> watched;
            int open = 0;
            for (int& fd : m_fds) {
                if (fd < 0)
                    fd = connectOne();
                if (fd >= 0) {
                    watched.push_back({fd, POLLIN, 0});
                    ++open;
                }
            }
            m_open = open;
            // Anything to read is the program's end of the connection.
            if (::poll(watched.data(), watched.size(), 10) <= 0)
                continue;
            for (const pollfd& p : watched) {
                // revents also reports POLLHUP and POLLERR, which poll returns without being
                // asked.
                if (p.revents == 0)
                    continue;
                ::close(p.fd);
                for (int& fd : m_fds) {
                    if (fd == p.fd)
                        fd = -1;
                }
            }
        }
    }
    int connectOne() const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.constData(), static_cast<std::size_t>(m_path.size()));
        // SOCK_CLOEXEC keeps these fds out of any program the test execs, such as the second
        // tessa.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A failed connect, for example before the socket exists, gives -1, and the slot is tried
        // again on the next pass.
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    QByteArray m_path;
    std::vector<int> m_fds;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_open = 0;
    std::thread m_thread; // last: it runs on the members above
};

} // namespace

// Eight silent connections held open do not keep `--status` out, and a
// second start still finds the running one and counts nothing.
TEST(SilentPeers, StatusAnswersAndASecondStartHandsOver)
{
    QTemporaryDir home;
    const QString ini = home.filePath("tsDef.ini");
    E2eFiles::write(ini, "[DEF]\r\nSplash=False\r\n[FOPT]\r\nLog=True\r\n[CTIME]\r\nCount=0\r\n");
    const QString line = "--dialup=sim:" + home.filePath("line.txt");
    E2eFiles::write(home.filePath("line.txt"), "entry A\nat 1 8192 A\n");
    TessaProcess tessa(home.path(), {line});
    ASSERT_TRUE(tessa.waitUntilReady());
    ASSERT_TRUE(waitUntil([&] { return tessa.status().value("state") == "connected"; }, 15000));

    SilentPeers peers(TessaProcess::socketPath(home.path()), 8);
    ASSERT_TRUE(waitUntil([&] { return peers.open() == 8; }, 5000));
    for (int i = 0; i < 10; ++i) {
        const QJsonObject status = tessa.status();
        EXPECT_EQ(status.value("entry"), "A") << "question " << i;
    }

    TessaProcess second(home.path(), {line});
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.stderrText().contains("did not answer")) << second.stderrText().constData();

    tessa.signal(SIGTERM);
    ASSERT_TRUE(tessa.waitForExit());
    EXPECT_EQ(tessa.exitCode(), 0);
    EXPECT_EQ(E2eFiles::saved(ini, "CTIME", "Count"), "1") << "one start counted the connection";
}
