#pragma once

#include "platform/DialUpService.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class c_ConnTimeClose;
class c_CostPRB;
class c_CostTEL;
class c_Time;
class c_Volume;

// The accounting of one connection through the controller's ticks, in the
// order the parts depend on: the time counter first, then the telephone and
// the provider estimators, then the alarm, which reads what they left. The
// data volume reads the connection's counters once a tick while it is up.
class AccountingRun {
public:
    // What the view shows of the running connection.
    struct Figures {
        QString time;               // "0000:00:00" style
        QString word;               // the word beside the time ("経過")
        QString alarm;              // the alarm text; empty at the first tick
        std::int32_t telephone = 0; // yen of the running connection
        std::int32_t provider = 0;
    };

    // Reads the running connection's counters; false when they cannot be read.
    using CounterReader = std::function<bool(LinkCounters&)>;

    AccountingRun(c_Time& time, c_CostTEL& tel, c_CostPRB& prb, c_ConnTimeClose& alarm,
                  c_Volume& volume, CounterReader counters);

    // A connection is being counted.
    bool counting() const;
    // The first tick of a connection: the count starts lagMs earlier (half the
    // dialling time seen), the alarm is armed and the first units are charged.
    Figures start(double lagMs);
    // Every later tick. remaining: the alarm text gives the time left.
    Figures query(bool remaining);
    // The charges of the connection that ended, as they stood at its end.
    struct Ended {
        std::int32_t telephone = 0;
        std::int32_t provider = 0;
    };
    // The first tick after the end: the connection goes into the totals.
    Ended end();
    // A tick while idle: the estimators note the present band.
    void idle();

private:
    std::optional<LinkCounters> readCounters() const;

    c_Time& m_time;
    c_CostTEL& m_tel;
    c_CostPRB& m_prb;
    c_ConnTimeClose& m_alarm;
    c_Volume& m_volume;
    CounterReader m_counters;
};
