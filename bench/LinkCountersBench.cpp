// What reading a connection's byte counters costs, once per connected tick:
// the statistics files kept open and read with pread (the way Tessa reads
// them), the same files opened afresh each time, and rtnetlink's 64-bit link
// statistics asked by name (RTM_GETLINK) or by index (RTM_GETSTATS). Then the
// accounting's share of a connected tick, and an idle tick, which reads nothing.
#include "accounting/AccountingRun.h"
#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"
#include "platform/dialup/InterfaceCounterFiles.h"
#include "support/FakeInfoPopups.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The loopback interface stands for the connection's: every machine has it.
const QByteArray kInterface = QByteArrayLiteral("lo");

// The same InterfaceCounterFiles and LinkCounters are used on every iteration, so whatever the
// reader keeps between reads is set up by the first iteration only; a failed read marks the run
// skipped.
void BM_CountersFilesKeptOpen(benchmark::State& state)
{
    InterfaceCounterFiles files;
    LinkCounters counters;
    for (auto _ : state) {
        if (!files.read(kInterface, counters))
            state.SkipWithError("cannot read the statistics files");
        benchmark::DoNotOptimize(counters);
    }
}
BENCHMARK(BM_CountersFilesKeptOpen);

// Opens, reads at most 32 bytes and closes on every call; when the open fails, parseCounter gets n
// = -1 and a zeroed buffer, and `value` is returned as 0 unless parseCounter stores one.
std::uint64_t readFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    std::array<char, 32> text{};
    const ssize_t n = fd < 0 ? -1 : ::read(fd, text.data(), text.size());
    if (fd >= 0)
        ::close(fd);
    std::uint64_t value = 0;
    InterfaceCounterFiles::parseCounter(text.data(), n, value);
    return value;
}

void BM_CountersFilesReopened(benchmark::State& state)
{
    for (auto _ : state) {
        LinkCounters counters;
        // The interface index comes from the same number parser and is narrowed to 32 bits.
        counters.link = static_cast<std::uint32_t>(readFile("/sys/class/net/lo/ifindex"));
        counters.received = readFile("/sys/class/net/lo/statistics/rx_bytes");
        counters.sent = readFile("/sys/class/net/lo/statistics/tx_bytes");
        benchmark::DoNotOptimize(counters);
    }
}
BENCHMARK(BM_CountersFilesReopened);

// Owns one raw NETLINK_ROUTE socket, closed by the destructor; copying is deleted so the
// descriptor is closed once. If the socket cannot be made, m_fd is -1 and every send fails, so
// both queries return false.
class Netlink {
public:
    Netlink() : m_fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE)) {}
    ~Netlink()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Netlink(const Netlink&) = delete;
    Netlink& operator=(const Netlink&) = delete;

    // RTM_GETLINK for one interface by name; the reply carries IFLA_STATS64.
    bool byName(const char* name, LinkCounters& counters)
    {
        struct {
            nlmsghdr header;
            ifinfomsg info;
            // The name attribute must fit these 64 bytes: a 4-byte header plus the name and its
            // terminating zero.
            std::array<char, 64> attributes;
        } request{};
        request.header.nlmsg_type = RTM_GETLINK;
        request.header.nlmsg_flags = NLM_F_REQUEST;
        request.header.nlmsg_seq = ++m_sequence;
        request.info.ifi_family = AF_UNSPEC;
        auto* attribute = reinterpret_cast<rtattr*>(request.attributes.data());
        attribute->rta_type = IFLA_IFNAME;
        // For "lo", RTA_LENGTH(3) is the 4-byte attribute header plus 3 bytes: 7.
        attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(std::strlen(name) + 1));
        std::memcpy(RTA_DATA(attribute), name, std::strlen(name) + 1);
        // For "lo": the 16-byte nlmsghdr plus the 16-byte ifinfomsg make 32, and the 7-byte
        // attribute aligns to 8, giving 40.
        request.header.nlmsg_len =
            NLMSG_ALIGN(NLMSG_LENGTH(sizeof(ifinfomsg))) + RTA_ALIGN(attribute->rta_len);
        if (!exchange(&request, request.header.nlmsg_len))
            return false;
        // Only the first message of the reply is read; a netlink error reply has another type and
        // returns false.
        const auto* header = reinterpret_cast<const nlmsghdr*>(m_reply.data());
        if (header->nlmsg_type != RTM_NEWLINK)
            return false;
        const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
        // Attributes are walked until RTA_OK fails on the bytes left; the loop stops at the first
        // IFLA_STATS64.
        int length = static_cast<int>(IFLA_PAYLOAD(header));
        for (const rtattr* a = IFLA_RTA(info); RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            if (a->rta_type == IFLA_STATS64) {
                rtnl_link_stats64 stats{};
                // Copied out rather than cast, because attribute data is only 4-byte aligned and
                // the struct holds 64-bit fields.
                std::memcpy(&stats, RTA_DATA(a), sizeof stats);
                counters = {stats.rx_bytes, stats.tx_bytes,
                            static_cast<std::uint32_t>(info->ifi_index)};
                return true;
            }
        }
        return false;
    }

    // RTM_GETSTATS for one interface by index, with the 64-bit link statistics only.
    bool byIndex(std::uint32_t index, LinkCounters& counters)
    {
        struct {
            nlmsghdr header;
            if_stats_msg stats;
        } request{};
        request.header.nlmsg_len = NLMSG_LENGTH(sizeof(if_stats_msg));
        request.header.nlmsg_type = RTM_GETSTATS;
        request.header.nlmsg_flags = NLM_F_REQUEST;
        request.header.nlmsg_seq = ++m_sequence;
        request.stats.family = AF_UNSPEC;
        request.stats.ifindex = index;
        // The mask asks for the 64-bit link group alone, so the reply holds that one attribute
        // instead of every statistics group.
        request.stats.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
        if (!exchange(&request, request.header.nlmsg_len))
            return false;
        const auto* header = reinterpret_cast<const nlmsghdr*>(m_reply.data());
        if (header->nlmsg_type != RTM_NEWSTATS)
            return false;
        const auto* reply = static_cast<const if_stats_msg*>(NLMSG_DATA(header));
        // What follows the header and the if_stats_msg is the attribute list, which starts at the
        // aligned end of if_stats_msg.
        int length = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof(if_stats_msg)));
        const auto* a = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(reply) +
                                                        NLMSG_ALIGN(sizeof(if_stats_msg)));
        for (; RTA_OK(a, length); a = RTA_NEXT(a, length)) {
            if (a->rta_type == IFLA_STATS_LINK_64) {
                rtnl_link_stats64 stats{};
                std::memcpy(&stats, RTA_DATA(a), sizeof stats);
                counters = {stats.rx_bytes, stats.tx_bytes, index};
                return true;
            }
        }
        return false;
    }

private:
    // One send and one recv into m_reply: success needs the whole request sent and at least a
    // netlink header back; recv drops any part of a datagram beyond the 32 KiB buffer.
    bool exchange(const void* request, std::uint32_t length)
    {
        if (::send(m_fd, request, length, 0) != static_cast<ssize_t>(length))
            return false;
        const ssize_t n = ::recv(m_fd, m_reply.data(), m_reply.size(), 0);
        return n >= static_cast<ssize_t>(sizeof(nlmsghdr));
    }

    int m_fd;
    std::uint32_t m_sequence = 0;
    // Aligned like nlmsghdr so the start of the buffer can be read through an nlmsghdr pointer.
    alignas(nlmsghdr) std::array<char, 32768> m_reply{};
};

void BM_CountersNetlinkByName(benchmark::State& state)
{
    Netlink netlink;
    LinkCounters counters;
    for (auto _ : state) {
        if (!netlink.byName("lo", counters))
            state.SkipWithError("RTM_GETLINK failed");
        benchmark::DoNotOptimize(counters);
    }
}
BENCHMARK(BM_CountersNetlinkByName);

void BM_CountersNetlinkStatsByIndex(benchmark::State& state)
{
    Netlink netlink;
    LinkCounters counters;
    const unsigned index = ::if_nametoindex("lo");
    for (auto _ : state) {
        if (!netlink.byIndex(index, counters))
            state.SkipWithError("RTM_GETSTATS failed");
        benchmark::DoNotOptimize(counters);
    }
}
BENCHMARK(BM_CountersNetlinkStatsByIndex);

// The accounting of a connected or an idle tick, with or without the data
// volume's reading (counted in "reads").
struct Accounting {
    // A fixed starting time, so every run's accounting starts from the same moment.
    FakeClock clock{DateTime::fromCivil(2026, 1, 5, 10, 0, 0)};
    FakeProfile profile;
    AppOptionsRecord options;
    SettingsStore store{profile, QStringLiteral("/opt/tessa/"), QStringLiteral("taro"),
                        options.UserDEF};
    FakeInfoPopups popups{clock};
    c_Time time{store, clock};
    c_CostTEL tel{store, clock, popups};
    c_CostPRB prb{store, clock, popups};
    c_ConnTimeClose alarm{store, clock, tel, popups, [] {}};
    c_Volume volume{store, options, clock, profile, [](const QString&, int) { return 0; }};
    InterfaceCounterFiles files;
    bool readInterface = true;
    std::int64_t reads = 0;
    // Counts every call, failed ones too; when readInterface is false, `&&` returns false without
    // touching the files.
    AccountingRun run{time, tel, prb, alarm, volume, [this](LinkCounters& c) {
                          ++reads;
                          return readInterface && files.read(kInterface, c);
                      }};
};

void BM_ConnectedTickAccounting(benchmark::State& state)
{
    Accounting a;
    a.readInterface = state.range(0) != 0;
    a.run.start(0);
    for (auto _ : state) {
        a.clock.advanceMs(500);
        benchmark::DoNotOptimize(a.run.query(false));
    }
    // One read is subtracted from the total before dividing by the iteration count: 1,001 reads
    // over 1,000 ticks gives 1.0.
    state.counters["reads/tick"] =
        static_cast<double>(a.reads - 1) / static_cast<double>(state.iterations());
}
// 0: the counters cannot be read (the accounting's own share); 1: read from the interface.
BENCHMARK(BM_ConnectedTickAccounting)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// No start() comes first; `reads` is reported as the total for the whole run, not per tick.
void BM_IdleTickAccounting(benchmark::State& state)
{
    Accounting a;
    for (auto _ : state) {
        a.clock.advanceMs(500);
        a.run.idle();
    }
    state.counters["reads"] = static_cast<double>(a.reads);
}
BENCHMARK(BM_IdleTickAccounting)->Unit(benchmark::kMicrosecond);

} // namespace
