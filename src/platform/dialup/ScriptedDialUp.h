#pragma once

#include "platform/DialUpService.h"
#include "platform/dialup/DialUpScript.h"

#include <set>

class Clock;

// A dial-up line that plays a script on the program's clock, for the
// demonstration and for tests. Time counts from the creation of the line.
// Each run of an entry's states from its first state to "gone" is one
// connection with a handle of its own; hanging up ends that connection at once
// (later states of the same run are not reported; the script's next run is a
// new connection). Counters: the script's byte figures of the run, growing
// evenly from one figure to the next; interface index 1.
class ScriptedDialUp final : public DialUpService {
public:
    ScriptedDialUp(Clock& clock, DialUpScript script);

    std::int32_t listEntries(QStringList& names) override;
    std::int32_t enumConnections(std::vector<DialUpConnection>& connections) override;
    std::int32_t readStatus(DialUpHandle handle, DialUpStatus& status) override;
    std::int32_t hangUp(DialUpHandle handle) override;
    bool readCounters(DialUpHandle handle, LinkCounters& counters) override;

private:
    struct Step {
        std::int64_t atMs;
        DialUpStatus status;
    };
    struct Figure {
        std::int64_t atMs;
        LinkCounters counters;
    };
    struct Run {
        QString name;
        DialUpHandle handle = 0;
        std::int64_t startMs = 0;
        std::int64_t endMs = 0; // kNever while the script never ends it
        std::vector<Step> steps;
        std::vector<Figure> figures; // in time order
    };
    static constexpr std::int64_t kNever = INT64_MAX;

    std::int64_t elapsedMs() const;
    const Run* activeRun(DialUpHandle handle) const;
    bool active(const Run& run, std::int64_t at) const;

    Clock& m_clock;
    std::int64_t m_startTick;
    QStringList m_entries;
    std::vector<Run> m_runs; // by start time; handles ascend with it
    std::set<DialUpHandle> m_hungUp;
};
