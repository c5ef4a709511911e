#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class c_CostTEL;
class Clock;
class InfoPopups;
class SettingsStore;

// The connection-time alarm (section CTCLOSE): after a set interval it
// notifies, offers to disconnect or disconnects, with extension and
// automatic repetition; it also gives the easy view's alarm text. When asked
// to, it disconnects one minute before the night band ends.
class c_ConnTimeClose {
public:
    enum Action { NoticeOnly = 0, DialogCanDisconnect = 1, ForceDisconnect = 2 };
    static constexpr int kNoticeSeconds = 5;
    static constexpr int kDialogSeconds = 12;
    static constexpr int kNightEndNoticeSeconds = 20;

    // disconnectAll hangs up every connected line without progress texts.
    c_ConnTimeClose(SettingsStore& store, Clock& clock, c_CostTEL& tel, InfoPopups& popups,
                    std::function<void()> disconnectAll);
    ~c_ConnTimeClose();
    c_ConnTimeClose(const c_ConnTimeClose&) = delete;
    c_ConnTimeClose& operator=(const c_ConnTimeClose&) = delete;

    void ChkInitialize(bool bStartInit, bool NextInterval);
    // RetFlag 1: the remaining time; 0: the time since the reference moment.
    QString ChkQuery(std::int32_t RetFlag);
    void TerminateQuery() { m_alarmCount = 0; }
    // IntervalFlag 0 hours, 1 minutes, 2 seconds; a negative value switches the
    // alarm off, more than 24 hours is bounded to 24 hours. Re-arms from now.
    void ChangeEndInterval(std::int32_t IntervalFlag, double IntValue);

    QString ArIvStr() const { return m_unit; }
    double ArIvValue() const { return m_value; }
    std::int32_t IntervalFlagV() const;
    std::int32_t IntervalValue() const;
    double IntervalNext() const { return m_next; }
    void set_IntervalNext(double minutes) { m_next = minutes; }
    std::int32_t DialogOptions() const { return m_action; }
    void set_DialogOptions(std::int32_t v) { m_action = v; }
    bool ReDialog() const { return m_reDialog; }
    void set_ReDialog(bool v) { m_reDialog = v; }
    bool ConTimeupInfoTELEHOonoff() const { return m_quietAtNight; }
    void set_ConTimeupInfoTELEHOonoff(bool v) { m_quietAtNight = v; }
    bool ConTimeupInfoFORTH() const { return m_nightEndDisconnect; }
    void set_ConTimeupInfoFORTH(bool v) { m_nightEndDisconnect = v; }

    // Notices raised since the last TerminateQuery.
    std::int32_t AlarmCount() const { return m_alarmCount; }
    DateTime ChkStart() const { return m_chkStart; }
    DateTime ChkEnd() const { return m_chkEnd; }

    void SettingLoad();
    void SettingSave();

private:
    class DialogActions;
    struct Settings; // binds the section's keys to the members
    std::int64_t intervalSeconds() const;
    void checkNightEnd(DateTime now);
    void FireAlarm();
    void ShowAlarm();
    QString alarmText() const;

    SettingsStore& m_store;
    Clock& m_clock;
    c_CostTEL& m_tel;
    InfoPopups& m_popups;
    std::function<void()> m_disconnectAll;
    std::shared_ptr<DialogActions> m_dialogActions; // dialogs hold it weakly

    QString m_unit = QStringLiteral("n"); // "h", "n" or "s"
    double m_value = 30;
    double m_next = 10;
    std::int32_t m_action = NoticeOnly;
    bool m_reDialog = false;
    bool m_quietAtNight = false;
    bool m_nightEndDisconnect = false;

    DateTime m_chkStart;
    DateTime m_chkEnd;
    bool m_fired = false;
    std::int32_t m_alarmCount = 0;
    QString m_alarmText;
    DateTime m_nightEndHandled; // the band end the early disconnect was made for
};
