#pragma once

#include "accounting/VolumeClosing.h"
#include "accounting/VolumeCounter.h"
#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct AppOptionsRecord;
class Clock;
class ProfileService;
class SettingsStore;

// The data volume (section CVOL): the bytes of the running connection, of the
// previous one and of the volume month, and the volume month's closing. The
// running connection follows the connection time: it is counted from the
// first tick that sees it, and enters the previous connection and the month
// when it ends; one still running when the program ends is not added. The
// month's figures include the running connection, so that what is shown and
// what the allowance is measured against grows while it runs.
//
// The volume month closes as VolumeClosing closes every plan's month; this
// is the first plan's, whose keys in "MnLog.ini" carry no plan number.
class c_Volume {
public:
    using MsgBox = std::function<int(const QString& text, int style)>;

    c_Volume(SettingsStore& store, AppOptionsRecord& options, Clock& clock, ProfileService& profile,
             MsgBox msgBox);
    ~c_Volume();
    c_Volume(const c_Volume&) = delete;
    c_Volume& operator=(const c_Volume&) = delete;

    void GetVolumeSetting();
    void SaveVolumeSetting();

    // The connection's first tick, later ticks and its end; each tick passes
    // the counters read at it (nothing when they could not be read).
    void StartCount(const std::optional<LinkCounters>& reading);
    void QueryCount(const std::optional<LinkCounters>& reading);
    void EndCount();
    bool Counting() const { return m_counting; }
    // Whether the running connection goes into this month: it does unless
    // its entry draws from another plan or from none. Set after its start.
    void set_NowInMonth(bool v) { m_nowInMonth = v; }
    bool NowInMonth() const { return m_nowInMonth; }

    std::uint64_t RecvNow() const;
    std::uint64_t SentNow() const;
    bool NowKnown() const;
    std::uint64_t RecvPrev() const { return m_recvPrev; }
    std::uint64_t SentPrev() const { return m_sentPrev; }
    bool PrevKnown() const { return m_prevKnown; }
    std::uint64_t RecvMonth() const;
    std::uint64_t SentMonth() const;
    // Received and sent of the month together.
    std::uint64_t MonthBytes() const;
    // The date the present volume month began (its last closing).
    DateTime MonthSince() const { return *m_since; }

    bool CloseIsLastDay() const { return m_lastDay; }
    void set_CloseIsLastDay(bool v) { m_lastDay = v; }
    // The configured closing day; the reset comes on the day after it.
    std::int32_t CloseDay() const { return m_resetDay - 1; }
    void set_CloseDay(std::int32_t day) { m_resetDay = day + 1; }
    bool RecordOn() const { return m_record; }
    void set_RecordOn(bool v) { m_record = v; }
    bool NormalShowsVolume() const { return m_normalView; }
    void set_NormalShowsVolume(bool v) { m_normalView = v; }

    // The yen the volume plan charges for a month's bytes.
    using ChargeFor = std::function<std::int32_t(std::uint64_t monthBytes)>;
    // The closing check: closes the volume month when its day has come since
    // the last check. True when this check closed it (the views then show the
    // new month). With chargeFor the month's charge is written beside its bytes.
    bool VolumeClose(const ChargeFor& chargeFor = {});
    DateTime lastCheckDate() const { return *m_lastCheck; }

private:
    struct Settings; // binds the section's keys to the members
    VolumeClosing::Rule rule() const { return {m_lastDay, m_resetDay}; }
    QString MnLogPath() const;

    SettingsStore& m_store;
    AppOptionsRecord& m_options;
    Clock& m_clock;
    VolumeClosing m_closing;

    VolumeCounter m_now;
    bool m_counting = false;
    bool m_nowInMonth = true;
    std::uint64_t m_recvPrev = 0;
    std::uint64_t m_sentPrev = 0;
    bool m_prevKnown = false;
    std::uint64_t m_recvMonth = 0; // the month's finished connections
    std::uint64_t m_sentMonth = 0;
    // Worked out by the load when none is stored, so set from then on.
    std::optional<DateTime> m_since;
    std::optional<DateTime> m_lastCheck;
    bool m_lastDay = true;
    std::int32_t m_resetDay = 0;
    bool m_record = true;
    bool m_normalView = false;
};
