#pragma once

#include "platform/DialUpService.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class Clock;

// The program's contact with the dial-up service: lists the phone book's
// entries, tells whether an entry is connected and in which state, measures how
// long the dialling took, and hangs up. It never dials.
class Ras_ {
public:
    // The whole program waits this long after a hang-up, for the line to drop.
    static constexpr int kHangUpWaitMs = 3000;

    Ras_(DialUpService& service, Clock& clock);
    Ras_(const Ras_&) = delete;
    Ras_& operator=(const Ras_&) = delete;

    std::int32_t EntryCount() const { return m_EntryCount; }
    // Empty text for an index outside 0 .. EntryCount − 1.
    QString EnumEntries(std::int16_t index) const;
    QString Entry() const { return m_Entry; }

    // Re-reads the entry list; the service's result code (0 = success).
    std::int32_t GetEnumEntries98();
    QString ErrMsg(std::int32_t RasErr) const;
    // Hangs up the connection last found; waits kHangUpWaitMs on the clock.
    std::int32_t HangUp();
    // Reads the counters of the connection last found; false when they cannot be read.
    bool ReadCounters(LinkCounters& counters);
    // True when the entry counts as connected. StatusNumber gets the state when
    // it could be read; FirstTimeLag gets half the dialling time in ms on the
    // first call that reports the connection and is left alone otherwise.
    bool SeekEnumConns(const QString& Entry, std::int32_t& StatusNumber, QString& StatusString,
                       double& FirstTimeLag);
    // The next connection that began and ended unseen since the service was
    // last asked (DialUpService::takeEnded); it becomes the one last found,
    // under `unnamed` when the service could not tell whose it was. False
    // when none is left.
    bool TakeEnded(const QString& unnamed, EndedConnection& connection);

private:
    static QString GetStatusText(std::int32_t state);

    DialUpService& m_service;
    Clock& m_clock;
    std::int32_t m_EntryCount = 0;
    QStringList m_EntryNames;
    QString m_Entry;
    DialUpHandle m_hRasConn = 0;
    std::vector<DialUpConnection> m_conns; // kept so each call reuses its room
    std::vector<EndedConnection> m_ended;  // taken from the service, not yet handed on
    std::size_t m_endedNext = 0;
    // Dialling-time state, one set for all entries.
    std::uint32_t m_DialStart = 0; // 32-bit reading of the millisecond counter
    bool m_DialSeen = false;
    bool m_ConnSeen = false;
};
