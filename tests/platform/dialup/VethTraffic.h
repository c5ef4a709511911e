#pragma once

#include "platform/DialUpService.h"
#include "platform/files/UniqueFd.h"
#include "support/RequiredTools.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class VolumeCounter;

// Real traffic for the counters of a dial-up layer: two network namespaces
// made for the test, joined by a veth pair whose end on the watching side is
// named like a modem's link, "ppp7" at 192.0.2.1/24, the far end "peer7" at
// 192.0.2.2/24. The calling thread looks from the watching namespace, with a
// sysfs of its own so that /sys/class/net shows that namespace's interfaces;
// the rest of the process (a D-Bus connection's thread, say) stays where it
// was. The thread is back in its own namespaces, and the namespaces are
// removed, when the object goes.
class VethTraffic {
public:
    // A controller tick: the layer's reading of ppp7's counters, nothing when
    // it could not read them.
    using Tick = std::function<std::optional<LinkCounters>()>;

    VethTraffic();
    ~VethTraffic();
    VethTraffic(const VethTraffic&) = delete;
    VethTraffic& operator=(const VethTraffic&) = delete;

    // Makes the pair and moves the calling thread into the watching
    // namespace; why that cannot be done here, empty once it is.
    QString enter();

    // A few megabytes go each way in UDP datagrams between ticks; what the
    // ticks' readings add up to must lie between the kernel's own counters
    // read just before and just after the last tick. Then the pair is deleted
    // (a tick meanwhile reads nothing) and made anew under the same names: its
    // counters start again at zero and the sum goes on without loss or double
    // count. Reports through gtest's expectations.
    void expectCountedLikeTheKernel(const Tick& tick) const;

private:
    bool makeLink() const;
    bool removeLink() const;
    // Sends `bytes` in datagrams of 1400 bytes from an address to another's
    // port 9 (nobody listens there), in a process of its own: in the named
    // namespace, or in this thread's when none is named.
    static void send(const QByteArray& netns, const char* from, const char* to, int bytes);
    void sendBothWays(int out, int in) const;
    // The kernel's counters read just before and just after a tick.
    struct Bracket {
        LinkCounters before;
        LinkCounters after;
    };
    // Rounds of traffic, `out` bytes out and `in` bytes in, each followed by
    // a tick; then one more tick, between two readings of the kernel's counters.
    Bracket sendAndTick(VolumeCounter& counter, const Tick& tick, int rounds, int out,
                        int in) const;
    // What was counted since `counted` lies within one tick of what the
    // kernel counted since `kernel`.
    static void expectWithin(const VolumeCounter& counter, const LinkCounters& counted,
                             const Bracket& tick, const LinkCounters& kernel);
    static QString failed(const char* what);

    QByteArray m_watching;
    QByteArray m_far;
    bool m_made = false;
    UniqueFd m_homeNet;
    UniqueFd m_homeMounts;
    UniqueFd m_homeDirectory;
    bool m_inNet = false;
    bool m_inMounts = false;
};

// Enters the namespaces of the traffic; skips the test (fails it under CI)
// when that cannot be done here.
#define ENTER_VETH_TRAFFIC(traffic)                                                                \
    if (const QString why_ = (traffic).enter(); why_.isEmpty()) {                                  \
    } else if (RequiredTools::underCi())                                                           \
        FAIL() << "CI is set and " << why_.toStdString();                                          \
    else                                                                                           \
        GTEST_SKIP() << why_.toStdString()
