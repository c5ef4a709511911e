/*
 * Reads the received and sent byte counts of one network interface from the files under a root
 * folder, keeping the two statistics files open between calls. read decides whether the
 * descriptors it holds can serve the name asked for or must be opened again; open checks the name,
 * reads ifindex and opens rx_bytes and tx_bytes; readOpen reads both and stamps them with the
 * index. close resets every field, so after any failure the next read starts with a fresh open.
 */
#include "platform/dialup/InterfaceCounterFiles.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read-only; O_CLOEXEC keeps the descriptor out of programs this process executes, and O_NOCTTY
// keeps an opened terminal from becoming the controlling one.
UniqueFd openRead(const QByteArray& path)
{
    return UniqueFd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

bool readNumber(int fd, std::uint64_t& value)
{
    // Zero-filled and 32 bytes long, which is more than the 20 digits of the largest 64-bit value
    // plus a line end.
    std::array<char, 32> text{};
    // pread at offset 0 reads the file from its start each time without moving a file position, so
    // one descriptor serves every later read; a result of 0 (empty) or -1 (error) fails.
    const ssize_t length = ::pread(fd, text.data(), text.size(), 0);
    return length > 0 && InterfaceCounterFiles::parseCounter(text.data(), length, value);
}

} // namespace

InterfaceCounterFiles::InterfaceCounterFiles(const QByteArray& root) : m_root(root) {}

bool InterfaceCounterFiles::validName(const QByteArray& name)
{
    // The kernel's limit on interface names is 15 bytes.
    if (name.isEmpty() || name.size() > 15 || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '/' || c == ':')
            return false;
    }
    return true;
}

bool InterfaceCounterFiles::parseCounter(const char* text, long length, std::uint64_t& value)
{
    std::uint64_t result = 0;
    long i = 0;
    // Digits are taken until the first non-digit; "1234\n" with length 5 stops at the line end
    // with result 1234.
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Rejects a digit that would push the value past UINT64_MAX: with result
        // 1844674407370955161, digit 5 gives exactly the maximum, digit 6 is refused.
        if (result > (UINT64_MAX - digit) / 10)
            return false;
        result = result * 10 + digit;
    }
    // No digit at all, or a character other than a line end right after the digits, fails; text
    // ending in a digit with no line end is accepted, and nothing after the line end is looked at.
    if (i == 0 || (i < length && text[i] != '\n'))
        return false;
    value = result;
    return true;
}

bool InterfaceCounterFiles::read(const QByteArray& name, LinkCounters& counters)
{
    // A first call, another name, or a call after a failure (which closed the files) always opens
    // afresh.
    if (name != m_name || !m_received.valid()) {
        if (!open(name))
            return false;
        // On a failed read the files are closed, so the next call opens them again instead of
        // reusing them.
        return readOpen(counters) || (close(), false);
    }
    if (readOpen(counters))
        return true;
    // The interface has gone; one under the same name may stand in its place.
    if (!open(name))
        return false;
    return readOpen(counters) || (close(), false);
}

bool InterfaceCounterFiles::open(const QByteArray& name)
{
    close();
    if (!validName(name))
        return false;
    // Per-interface folder under the root, e.g. root/eth0/.
    const QByteArray folder = m_root + '/' + name + '/';
    std::uint64_t index = 0;
    const UniqueFd indexFile = openRead(folder + "ifindex");
    // The index must be readable and fit in 32 bits before the counter files are opened; a failure
    // leaves everything closed.
    if (!indexFile.valid() || !readNumber(indexFile.get(), index) || index > UINT32_MAX)
        return false;
    m_received = openRead(folder + "statistics/rx_bytes");
    m_sent = openRead(folder + "statistics/tx_bytes");
    // Both files open or neither: a half-open pair is closed again.
    if (!m_received.valid() || !m_sent.valid()) {
        close();
        return false;
    }
    // The name is stored only on success, so read's comparison with m_name means a working pair
    // exists for that name.
    m_name = name;
    m_index = static_cast<std::uint32_t>(index);
    return true;
}

bool InterfaceCounterFiles::readOpen(LinkCounters& counters) const
{
    // Filled locally so the caller's counters stay untouched when either file fails to read.
    LinkCounters read;
    if (!readNumber(m_received.get(), read.received) || !readNumber(m_sent.get(), read.sent))
        return false;
    read.link = m_index;
    counters = read;
    return true;
}

void InterfaceCounterFiles::close()
{
    m_received.close();
    m_sent.close();
    m_name.clear();
    m_index = 0;
}
