/*
 * Finds the pppd processes that dial a peer entry by reading /proc under procRoot. scan walks
 * every numeric entry, while probe looks at one. Both use probeAt, which reads comm, cmdline, stat
 * and status in that order and stops at the first that rules the process out. A process owned by
 * neither the user nor root is kept only when PppdPidFiles::vouchedFor names it. scan asks that
 * once for all such processes, and accepted asks it once per probe. Each result pairs the pid with
 * its entry and its start time, which callers compare to tell a reused pid apart.
 */
#include "platform/dialup/pppd/PppdProcessTable.h"

#include "platform/dialup/pppd/PppdPidFiles.h"
#include "platform/files/SmallFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

// A command line longer than this is cut; pppd's own are far shorter.
constexpr qsizetype kMaxCmdline = 64 * 1024;
constexpr qsizetype kMaxStat = 4096;
constexpr qsizetype kMaxStatus = 16 * 1024;
// An ipparam beginning with this marks a pppd that NetworkManager runs.
const QByteArray kNetworkManagerPath = QByteArrayLiteral("/org/freedesktop/NetworkManager/");

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::optional<std::uint32_t> pidOf(const char* name)
{
    std::uint64_t value = 0;
    int digits = 0;
    // "1234" gives 1234; "self", "12a" and an empty name are refused, an eleventh digit stops the
    // loop, and "0" or values above 0x7fffffff are refused below.
    for (const char* p = name; *p != '\0'; ++p, ++digits) {
        if (*p < '0' || *p > '9' || digits >= 10)
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (digits == 0 || value == 0 || value > 0x7fffffffu)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// A peer name pppd would look up in the peers folder.
bool plainPeerName(const QByteArray& name)
{
    // "isp" passes; "a/b", "..", and a name with a control byte do not.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/'))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

} // namespace

PppdProcessTable::PppdProcessTable(const QString& procRoot, const QString& peersDir,
                                   const PppdPidFiles& pidFiles, std::uint32_t user)
    : m_procRoot(QFile::encodeName(procRoot)), m_peersDir(QDir::cleanPath(peersDir)),
      m_pidFiles(pidFiles), m_user(user)
{
}

std::vector<PppdProcess> PppdProcessTable::scan() const
{
    std::vector<PppdProcess> found;
    // A /proc that cannot be opened gives an empty list, which rescan treats as no connections.
    const int procFd = ::open(m_procRoot.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return found;
    // The directory stream owns procFd from here on.
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(procFd));
    if (!dir) {
        ::close(procFd);
        return found;
    }
    // Other users' pppds wait here until the pid files are asked.
    std::vector<PppdProcess> foreign;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::optional<std::uint32_t> pid = pidOf(item->d_name);
        if (!pid)
            continue;
        bool isForeign = false;
        if (std::optional<PppdProcess> process = probeAt(procFd, *pid, isForeign))
            (isForeign ? foreign : found).push_back(std::move(*process));
    }
    // The pid files are read only when another user runs a pppd of an entry.
    if (!foreign.empty()) {
        // vouchedFor reads every run folder, so it is asked once for the whole batch.
        const std::set<std::uint32_t> vouched = m_pidFiles.vouchedFor();
        for (PppdProcess& process : foreign) {
            if (vouched.count(process.pid) != 0)
                found.push_back(std::move(process));
        }
    }
    // readdir gives no defined order, so the list is sorted by pid.
    std::sort(found.begin(), found.end(),
              [](const PppdProcess& a, const PppdProcess& b) { return a.pid < b.pid; });
    return found;
}

std::optional<PppdProcess> PppdProcessTable::probe(std::uint32_t pid) const
{
    const int procFd = ::open(m_procRoot.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return std::nullopt;
    // No directory stream owns this descriptor, so it is closed here.
    std::optional<PppdProcess> process = accepted(procFd, pid);
    ::close(procFd);
    return process;
}

std::optional<PppdProcess> PppdProcessTable::accepted(int procFd, std::uint32_t pid) const
{
    bool foreign = false;
    std::optional<PppdProcess> process = probeAt(procFd, pid, foreign);
    // The same vouch rule as scan, so hangUp and the recheck judge a process as a scan would.
    if (process && foreign && m_pidFiles.vouchedFor().count(pid) == 0)
        return std::nullopt;
    return process;
}

std::optional<PppdProcess> PppdProcessTable::probeAt(int procFd, std::uint32_t pid,
                                                     bool& foreign) const
{
    const QByteArray dir = QByteArray::number(pid);
    // The short name first: it rules out almost every process with one small read.
    const std::optional<QByteArray> comm =
        SmallFile::readProcessFile(procFd, (dir + "/comm").constData(), 64);
    // A gone process fails this read; only a short name of exactly "pppd" goes on.
    if (!comm || comm->trimmed() != "pppd")
        return std::nullopt;
    const std::optional<QByteArray> cmdline =
        SmallFile::read(procFd, (dir + "/cmdline").constData(), kMaxCmdline);
    if (!cmdline)
        return std::nullopt;
    QList<QByteArray> args = cmdline->split('\0');
    // The command line ends in a NUL, which leaves an empty last piece: "pppd\0call\0isp\0"
    // becomes pppd, call, isp.
    if (!args.isEmpty() && args.constLast().isEmpty())
        args.removeLast();
    PppdProcess process;
    process.pid = pid;
    process.entry = entryOf(args, m_peersDir);
    // A pppd with no entry, or one that NetworkManager runs, is not a connection.
    if (process.entry.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> stat =
        SmallFile::read(procFd, (dir + "/stat").constData(), kMaxStat);
    const std::optional<std::uint64_t> start = stat ? startTimeOf(*stat) : std::nullopt;
    if (!start)
        return std::nullopt;
    process.startTime = *start;
    // A process whose owner cannot be read is treated as another user's.
    const std::optional<QByteArray> status =
        SmallFile::read(procFd, (dir + "/status").constData(), kMaxStatus);
    const std::optional<std::uint32_t> owner = status ? ownerOf(*status) : std::nullopt;
    // With m_user 1000, owners 1000 and 0 are this user's; 1001 or an unreadable owner is foreign.
    foreign = !owner || (*owner != m_user && *owner != 0);
    return process;
}

QString PppdProcessTable::entryOf(const QList<QByteArray>& args, const QString& peersDir)
{
    QString entry;
    bool ours = true;
    // args[0] is the program name; options and their values follow in pairs
    // or alone. The first "call" or peer "file" names the entry.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        const QByteArray& option = args.at(i);
        const QByteArray& value = args.at(i + 1);
        if (option == "call") {
            if (entry.isEmpty() && plainPeerName(value))
                entry = QFile::decodeName(value);
            // The value is skipped whether it was taken or not.
            ++i;
        } else if (option == "file") {
            const QString path = QFile::decodeName(value);
            if (entry.isEmpty() && QDir::isAbsolutePath(path)) {
                const QString clean = QDir::cleanPath(path);
                const qsizetype slash = clean.lastIndexOf(u'/');
                const QString name = clean.mid(slash + 1);
                // With peers folder /etc/ppp/peers, "file /etc/ppp/peers/../peers/isp" gives isp,
                // while "file /etc/ppp/options" or a relative path gives nothing.
                if (clean.left(slash) == QDir::cleanPath(peersDir) &&
                    plainPeerName(QFile::encodeName(name)))
                    entry = name;
            }
            ++i;
        } else if (option == "ipparam") {
            // Any such ipparam drops the process, even when it comes after the entry was found.
            if (value.startsWith(kNetworkManagerPath))
                ours = false;
            ++i;
        }
    }
    return ours ? entry : QString();
}

std::optional<std::uint64_t> PppdProcessTable::startTimeOf(const QByteArray& stat)
{
    // "pid (comm) state ppid ...": the name may hold blanks and parentheses,
    // so the fields are counted from the last ')'.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // fields[0] is field 3 (state), so field 22 is fields[19].
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    // Field 22 is the process start time, in clock ticks since boot.
    const qulonglong value = fields.at(19).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> PppdProcessTable::ownerOf(const QByteArray& status)
{
    // "Uid:\t1000\t1000\t1000\t1000" gives the first, real, user id 1000.
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        const qulonglong uid = ids.value(0).toULongLong(&ok);
        // A value that is not a number or does not fit in 32 bits makes the owner unreadable, and
        // the process counts as foreign.
        if (!ok || uid > 0xffffffffu)
            return std::nullopt;
        return static_cast<std::uint32_t>(uid);
    }
    return std::nullopt;
}
