#include "platform/dialup/pppd/PppdPidFiles.h"

#include "platform/files/SmallFile.h"
#include "platform/files/UniqueFd.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxPidFile = 256;
constexpr qsizetype kMaxInterfaceName = 15; // IFNAMSIZ less the terminating NUL

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::optional<std::uint32_t> parsePid(const QByteArray& line)
{
    // "1234\n" gives 1234; "12a", "0", "-5" and eleven digits are refused, and a ten-digit value
    // above 0x7fffffff by the next test.
    const QByteArray digits = line.trimmed();
    if (digits.isEmpty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const qulonglong value = digits.toULongLong();
    if (value == 0 || value > 0x7fffffffu)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// The pid-file names in one folder, sorted.
QList<QByteArray> pidFileNames(int dirFd)
{
    QList<QByteArray> names;
    // The duplicate is handed to fdopendir and closed by closedir, so the caller's descriptor
    // stays open for the reads that follow.
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return names;
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(listFd));
    if (!dir) {
        ::close(listFd);
        return names;
    }
    while (const dirent* item = ::readdir(dir.get())) {
        const QByteArray name(item->d_name);
        if (name.startsWith("ppp") && name.endsWith(".pid"))
            names.append(name);
    }
    // The sort makes the first-file rule of interfaces go by name: "ppp-isp.pid" comes before
    // "ppp0.pid", as '-' sorts before '0'.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

PppdPidFiles::PppdPidFiles(const QStringList& runDirs, std::uint32_t rootUid) : m_rootUid(rootUid)
{
    for (const QString& dir : runDirs)
        m_runDirs.append(QFile::encodeName(dir));
}

std::map<std::uint32_t, QByteArray> PppdPidFiles::interfaces() const
{
    std::map<std::uint32_t, QByteArray> found;
    forEach([&found](const Record& record, std::uint32_t) {
        if (!record.interfaceName.isEmpty())
            found.emplace(record.pid, record.interfaceName);
    });
    return found;
}

std::set<std::uint32_t> PppdPidFiles::vouchedFor() const
{
    std::set<std::uint32_t> found;
    forEach([this, &found](const Record& record, std::uint32_t owner) {
        if (owner == m_rootUid)
            found.insert(record.pid);
    });
    return found;
}

void PppdPidFiles::forEach(const std::function<void(const Record&, std::uint32_t)>& visit) const
{
    for (const QByteArray& runDir : m_runDirs) {
        // A folder that cannot be opened is skipped.
        const UniqueFd dirFd(::open(runDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dirFd.valid())
            continue;
        for (const QByteArray& name : pidFileNames(dirFd.get())) {
            std::uint32_t owner = 0;
            const std::optional<QByteArray> contents =
                SmallFile::read(dirFd.get(), name.constData(), kMaxPidFile, &owner);
            if (!contents)
                continue;
            if (const std::optional<Record> record = parse(name, *contents))
                visit(*record, owner);
        }
    }
}

std::optional<PppdPidFiles::Record> PppdPidFiles::parse(const QByteArray& fileName,
                                                        const QByteArray& contents)
{
    // parse is public, so the name is checked here too.
    if (!fileName.startsWith("ppp") || !fileName.endsWith(".pid"))
        return std::nullopt;
    const QList<QByteArray> lines = contents.split('\n');
    const std::optional<std::uint32_t> pid = parsePid(lines.value(0));
    if (!pid)
        return std::nullopt;
    Record record;
    record.pid = *pid;
    const QByteArray stem = fileName.chopped(4);
    // "ppp-isp.pid" holding "812\nppp0" gives pid 812 on ppp0; holding only "812" it still gives
    // pid 812 with no interface yet. "ppp0.pid" takes ppp0 from its name.
    if (stem.startsWith("ppp-")) {
        const QByteArray name = lines.value(1).trimmed();
        if (validInterfaceName(name))
            record.interfaceName = name;
    } else if (validInterfaceName(stem)) {
        record.interfaceName = stem;
    } else {
        return std::nullopt;
    }
    return record;
}

bool PppdPidFiles::validInterfaceName(const QByteArray& name)
{
    // "ppp0" passes; "eth0:1", a name with a blank or control byte, and one longer than 15 bytes
    // are refused.
    if (name.isEmpty() || name.size() > kMaxInterfaceName || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '/' && c != ':';
    });
}
