#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <optional>

class SettingsStore;

// The volume plan of a metered line (section CVPLAN): a monthly allowance in
// decimal megabytes (1 GB = 1000 MB, as carriers bill), and what happens past
// it: the speed is cut at no charge, or every started block is charged, up to
// an optional cap. It also keeps the settings of the volume alarm, which reads
// them from here. The month's bytes and its closing belong to the counter.
class c_CostVOL {
public:
    enum Over { SpeedCut = 0, PerBlock = 1 };
    enum Action { NoticeOnly = 0, DialogCanDisconnect = 1, ForceDisconnect = 2 };
    static constexpr int kThresholds = 2;
    static constexpr std::int64_t kBytesPerMB = 1000 * 1000;
    // The largest values the settings take; beyond them a value reads as its default.
    static constexpr std::int32_t kMaxAllowMB = 99999999;
    static constexpr std::int32_t kMaxBlockMB = 99999999;
    static constexpr std::int32_t kMaxPercent = 999;

    explicit c_CostVOL(SettingsStore& store);
    ~c_CostVOL();
    c_CostVOL(const c_CostVOL&) = delete;
    c_CostVOL& operator=(const c_CostVOL&) = delete;

    // The allowance in bytes; 0: none (no charge past it, no alarm).
    std::int64_t AllowanceBytes() const { return m_allowMB * kBytesPerMB; }
    // Yen past the allowance for the month's bytes so far.
    std::int32_t VOL_Cost(std::uint64_t monthBytes) const;
    // The month's share of the allowance in whole percent, rounded down;
    // nothing without an allowance.
    std::optional<std::int64_t> SharePercent(std::uint64_t monthBytes) const;
    // Bytes of the allowance left per remaining day of the volume month, today
    // included; 0 once the allowance is used up, nothing without an allowance.
    // The closing rule is the volume month's: month end, or a closing day
    // (the month restarts the day after it).
    std::optional<std::uint64_t> LeftPerDay(std::uint64_t monthBytes, DateTime today,
                                            bool closeIsLastDay, std::int32_t closeDay) const;
    // Days from today (counted) to the end of the volume month, at least 1.
    static std::int32_t DaysLeft(DateTime today, bool closeIsLastDay, std::int32_t closeDay);
    // The first day of the next volume month (its midnight): the day after
    // the closing day, or the first of the next month at month end.
    static DateTime MonthEnd(DateTime today, bool closeIsLastDay, std::int32_t closeDay);
    // Yen for every started block of blockMB past the allowance, up to capYen
    // (0: no cap); nothing up to the allowance.
    static std::int32_t BlockCharge(std::uint64_t bytes, std::uint64_t allowance,
                                    std::int32_t blockMB, std::int32_t blockYen,
                                    std::int32_t capYen);

    std::int32_t AllowMB() const { return m_allowMB; }
    void set_AllowMB(std::int32_t mb);
    bool AllowGB() const { return m_allowGB; }
    void set_AllowGB(bool gb) { m_allowGB = gb; }
    std::int32_t OverMode() const { return m_over; }
    void set_OverMode(std::int32_t mode) { m_over = mode == PerBlock ? PerBlock : SpeedCut; }
    std::int32_t BlockMB() const { return m_blockMB; }
    void set_BlockMB(std::int32_t mb);
    std::int32_t BlockYen() const { return m_blockYen; }
    void set_BlockYen(std::int32_t yen) { m_blockYen = yen < 0 ? 0 : yen; }
    std::int32_t CapYen() const { return m_capYen; }
    void set_CapYen(std::int32_t yen) { m_capYen = yen < 0 ? 0 : yen; }

    // Alarm thresholds in percent of the allowance (index 0 or 1); 0 switches
    // one off. A changed threshold may be raised again in the same month.
    std::int32_t AlarmPercent(int index) const { return index == 0 ? m_alarm1 : m_alarm2; }
    void set_AlarmPercent(int index, std::int32_t percent);
    std::int32_t DialogOptions() const { return m_action; }
    void set_DialogOptions(std::int32_t action);
    bool QuietAtNight() const { return m_quietAtNight; }
    void set_QuietAtNight(bool quiet) { m_quietAtNight = quiet; }
    // The start date ("yyyy/mm/dd") of the volume month in which a threshold
    // was raised; empty when it was not.
    QString Raised(int index) const { return index == 0 ? m_raised1 : m_raised2; }
    void set_Raised(int index, const QString& monthSince);

    void SettingLoad();
    void SettingSave();

private:
    struct Settings; // binds the section's keys to the members
    void putRight();

    SettingsStore& m_store;

    std::int32_t m_allowMB = 0;
    bool m_allowGB = false;
    std::int32_t m_over = SpeedCut;
    std::int32_t m_blockMB = 100;
    std::int32_t m_blockYen = 0;
    std::int32_t m_capYen = 0;
    std::int32_t m_alarm1 = 80;
    std::int32_t m_alarm2 = 100;
    std::int32_t m_action = NoticeOnly;
    bool m_quietAtNight = false;
    QString m_raised1;
    QString m_raised2;
};
