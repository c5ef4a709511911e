#pragma once

#include "common/DateTime.h"

#include <QString>
#include <algorithm>
#include <cstdint>

class Clock;
class SettingsStore;

// Measures each connection, counts connections and keeps the cumulative time
// of the accounting period (section CTIME).
class c_Time {
public:
    c_Time(SettingsStore& store, Clock& clock);
    ~c_Time();
    c_Time(const c_Time&) = delete;
    c_Time& operator=(const c_Time&) = delete;

    void StartQueryTick(double SetTimeLagMSec);
    QString QueryTickQuery(QString& MsgString);
    QString EndQueryTick();
    void SetAccSumZero();
    void SetAccSumInit(const QString& sH, const QString& sM, const QString& sS);

    bool AccChk() const { return m_accChk; }
    std::int32_t Acc_Count() const { return m_accCount; }
    // The finished connections of the period: Acc_Count counts the running
    // one from its first tick, its time joins the sum only at its end (a
    // closing during a connection leaves the running one alone in the count).
    std::int32_t FinishedCount() const { return std::max(0, m_accCount - (m_accChk ? 1 : 0)); }
    QString OldConnect() const { return m_oldConnect; }
    // The time counted for the last connection that ended, in seconds.
    std::int64_t OldSeconds() const { return m_oldSeconds; }
    QString strAcc_Sum() const;
    std::int64_t AccSumSeconds() const { return m_accSum; }
    // The time of the connection being counted so far; 0 when none is.
    std::int64_t NowSeconds() const;
    double RestLimit() const { return m_restLimit; }
    void setRestLimit(double hours) { m_restLimit = hours; }

    void SettingLoad();
    void SettingSave();

private:
    struct Settings; // binds the section's keys to the members
    SettingsStore& m_store;
    Clock& m_clock;
    bool m_accChk = false;
    std::int32_t m_accCount = 0;
    DateTime m_accStart;
    DateTime m_accFinish;
    std::int64_t m_accSum = 0;
    QString m_oldConnect;
    std::int64_t m_oldSeconds = 0;
    double m_restLimit = 15;
};
