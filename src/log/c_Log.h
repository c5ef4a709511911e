#pragma once

#include "common/DateTime.h"
#include "platform/ini/Codepage.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct AppOptionsRecord;
class Clock;
class ProfileService;
class SettingsStore;
class c_CostPRB;
class c_CostTEL;
class c_Time;

// The monthly closings (section CLOG), the monthly history "MnLog.ini" and the
// connection log. Once a month the telephone and the provider totals are each
// closed on their own day; the user is asked, and on Yes the totals go to the
// history under the previous month and start again from zero. The connection
// time and count close together with one of the two.
class c_Log {
public:
    // Shows a message box captioned with the application title and returns the
    // button pressed (6 Yes); the windows' common message routine.
    using MsgBox = std::function<int(const QString& text, int style)>;

    struct Totals {
        c_Time& time;
        c_CostTEL& tel;
        c_CostPRB& prb;
    };

    // The history is written through profile into the application directory;
    // the log file is written in codepage, the character set of the profile files.
    c_Log(SettingsStore& store, AppOptionsRecord& options, Clock& clock, ProfileService& profile,
          Codepage codepage, Totals totals, MsgBox msgBox);
    ~c_Log();
    c_Log(const c_Log&) = delete;
    c_Log& operator=(const c_Log&) = delete;

    void GetcLogSetting();
    void SavecLogSetting();

    // The closing check; asks at most once per closing, and does nothing while
    // one of its own questions is open. A question left unanswered because the
    // program ends leaves both closings due and the last check where it was.
    void LogClose();
    // Record the totals under the previous month and reset them. False when any
    // key of the history could not be written; then no total is reset, and the
    // user is told.
    bool TELLogDraw();
    bool PRBLogDraw();
    // Appends the line of a finished connection when the log is on; the path
    // rules apply in any case. False when the line could not be written.
    bool WriteConnLog(const QString& startText, const QString& endText);

    bool QueryTELLogClosed() const { return m_telClosed; }
    bool QueryPRBLogClosed() const { return m_prbClosed; }
    bool TimeSumCloseFlag() const { return m_timeWithTel; }
    void set_TimeSumCloseFlag(bool v) { m_timeWithTel = v; }
    bool TELCloseisLastDay() const { return m_telLastDay; }
    void set_TELCloseisLastDay(bool v) { m_telLastDay = v; }
    bool PRBCloseisLastDay() const { return m_prbLastDay; }
    void set_PRBCloseisLastDay(bool v) { m_prbLastDay = v; }
    // The configured closing day; the reset happens on the day after it.
    std::int32_t TELCloseDay() const { return m_telResetDay - 1; }
    void set_TELCloseDay(std::int32_t day) { m_telResetDay = day + 1; }
    std::int32_t PRBCloseDay() const { return m_prbResetDay - 1; }
    void set_PRBCloseDay(std::int32_t day) { m_prbResetDay = day + 1; }

    DateTime lastCheckDate() const { return m_lastCheck; }
    QString MnLogPath() const;

private:
    struct Settings; // binds the section's keys to the members
    // The date that names the closing's month, when the closing is due.
    std::optional<DateTime> TELCloseDue(DateTime today) const;
    std::optional<DateTime> PRBCloseDue(DateTime today) const;
    enum class Reply { NotDue, Reset, Keep, Unanswered };
    // Asks about one closing when it is due; on No says that nothing was reset.
    Reply ask(const std::optional<DateTime>& due, const QString& question, const QString& declined);
    bool draw(bool telephone, const QString& section);
    // Writes one key of the history; it reaches the disk at SaveMnLog.
    bool WriteMnLog(const QString& section, const QString& key, const QString& value);
    // Saves the history written so far; false when it did not reach the disk.
    bool SaveMnLog();

    SettingsStore& m_store;
    AppOptionsRecord& m_options;
    Clock& m_clock;
    ProfileService& m_profile;
    Codepage m_codepage;
    Totals m_totals;
    MsgBox m_msgBox;

    DateTime m_lastCheck;
    bool m_telClosed = false;
    bool m_prbClosed = false;
    bool m_timeWithTel = true;
    bool m_telLastDay = true;
    bool m_prbLastDay = true;
    std::int32_t m_telResetDay = 0;
    std::int32_t m_prbResetDay = 0;
    bool m_asking = false;
};
