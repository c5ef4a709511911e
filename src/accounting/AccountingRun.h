#pragma once

#include <QString>
#include <cstdint>

class c_ConnTimeClose;
class c_CostPRB;
class c_CostTEL;
class c_Time;

// The accounting of one connection through the controller's ticks, in the
// order the parts depend on: the time counter first, then the telephone and
// the provider estimators, then the alarm, which reads what they left.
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

    AccountingRun(c_Time& time, c_CostTEL& tel, c_CostPRB& prb, c_ConnTimeClose& alarm);

    // A connection is being counted.
    bool counting() const;
    // The first tick of a connection: the count starts lagMs earlier (half the
    // dialling time seen), the alarm is armed and the first units are charged.
    Figures start(double lagMs);
    // Every later tick. remaining: the alarm text gives the time left.
    Figures query(bool remaining);
    // The first tick after the end: the connection goes into the totals.
    void end();
    // A tick while idle: the estimators note the present band.
    void idle();

private:
    c_Time& m_time;
    c_CostTEL& m_tel;
    c_CostPRB& m_prb;
    c_ConnTimeClose& m_alarm;
};
