/*
 * Plays a DialUpScript as a dial-up service. The constructor folds the script's time-ordered
 * events into runs, each a connection with its own handle, its list of status steps and its list
 * of byte figures. Every query measures the time since construction on the clock and picks the
 * runs active at that moment: readStatus takes the latest step begun, readCounters interpolates
 * between the figures on either side. hangUp only records the handle, which makes its run inactive
 * from then on.
 */
#include "platform/dialup/ScriptedDialUp.h"

#include "platform/Clock.h"

#include <algorithm>
#include <map>

ScriptedDialUp::ScriptedDialUp(Clock& clock, DialUpScript script)
    : m_clock(clock), m_startTick(clock.tickMs()), m_entries(std::move(script.entries))
{
    // The open run of each entry, as an index into m_runs.
    std::map<QString, std::size_t> open;
    for (const DialUpScript::Event& event : script.events) {
        const auto it = open.find(event.name);
        // A "gone" for a name with no open run is ignored.
        if (event.gone) {
            if (it != open.end()) {
                m_runs[it->second].endMs = event.atMs;
                open.erase(it);
            }
            continue;
        }
        // The first state after a start or after "gone" opens a new run; its handle is its index
        // plus one, so handles start at 1 and the third run gets 3.
        if (it == open.end()) {
            Run run;
            run.name = event.name;
            run.handle = static_cast<DialUpHandle>(m_runs.size() + 1);
            run.startMs = event.atMs;
            run.endMs = kNever;
            m_runs.push_back(std::move(run));
            open.emplace(event.name, m_runs.size() - 1);
        }
        Run& run = m_runs[open.at(event.name)];
        run.steps.push_back({event.atMs, {event.state, event.error}});
        // Only events with rx= or tx= add a figure; a run with none has no counters.
        if (event.received || event.sent) {
            // A direction not given keeps the run's figure before.
            LinkCounters counters;
            // Link 1 is set on a run's first figure; later figures copy it from the one before.
            counters.link = 1;
            if (!run.figures.empty())
                counters = run.figures.back().counters;
            counters.received = event.received.value_or(counters.received);
            // Example: rx=100 tx=50 followed by rx=300 gives a second figure of 300 received and
            // 50 sent.
            counters.sent = event.sent.value_or(counters.sent);
            run.figures.push_back({event.atMs, counters});
        }
    }
}

std::int32_t ScriptedDialUp::listEntries(QStringList& names)
{
    names = m_entries;
    return DialUpCode::kSuccess;
}

std::int32_t ScriptedDialUp::enumConnections(std::vector<DialUpConnection>& connections)
{
    connections.clear();
    // One elapsed reading serves every run, so the list reflects a single moment.
    const std::int64_t at = elapsedMs();
    for (const Run& run : m_runs) {
        if (active(run, at))
            connections.push_back({run.name, run.handle});
    }
    return DialUpCode::kSuccess;
}

std::int32_t ScriptedDialUp::readStatus(DialUpHandle handle, DialUpStatus& status)
{
    const Run* run = activeRun(handle);
    if (run == nullptr)
        return DialUpCode::kInvalidHandle;
    const std::int64_t at = elapsedMs();
    // The last step that has begun; the first one has, or the run would not be active.
    const auto next = std::upper_bound(run->steps.begin(), run->steps.end(), at,
                                       [](std::int64_t t, const Step& s) { return t < s.atMs; });
    status = std::prev(next)->status;
    return DialUpCode::kSuccess;
}

std::int32_t ScriptedDialUp::hangUp(DialUpHandle handle)
{
    if (activeRun(handle) == nullptr)
        return DialUpCode::kInvalidHandle;
    m_hungUp.insert(handle);
    return DialUpCode::kSuccess;
}

namespace {

// The figure reached at `at` on the way from `from` to `to`; a smaller `to`
// is a reset that comes at its moment, so the count holds until then.
std::uint64_t between(std::uint64_t from, std::uint64_t to, std::int64_t at, std::int64_t fromMs,
                      std::int64_t toMs)
{
    // A lower next figure is a reset at the next figure's moment, so until then the earlier count
    // holds.
    if (to < from)
        return from;
    // Here fromMs <= at < toMs, so the share lies in [0, 1): from 100 at 0 ms to 300 at 1000 ms,
    // at 250 ms gives 100 + 200 * 0.25 = 150.
    const long double share =
        static_cast<long double>(at - fromMs) / static_cast<long double>(toMs - fromMs);
    return from + static_cast<std::uint64_t>(static_cast<long double>(to - from) * share);
}

} // namespace

bool ScriptedDialUp::readCounters(DialUpHandle handle, LinkCounters& counters)
{
    const Run* run = activeRun(handle);
    if (run == nullptr)
        return false;
    const std::int64_t at = elapsedMs();
    const auto next = std::upper_bound(run->figures.begin(), run->figures.end(), at,
                                       [](std::int64_t t, const Figure& f) { return t < f.atMs; });
    // Before a run's first figure there are no counters.
    if (next == run->figures.begin())
        return false; // no figure yet
    const Figure& last = *std::prev(next);
    counters = last.counters;
    // After the last figure its values hold unchanged.
    if (next != run->figures.end()) {
        counters.received =
            between(last.counters.received, next->counters.received, at, last.atMs, next->atMs);
        counters.sent = between(last.counters.sent, next->counters.sent, at, last.atMs, next->atMs);
    }
    return true;
}

std::int64_t ScriptedDialUp::elapsedMs() const
{
    return m_clock.tickMs() - m_startTick;
}

const ScriptedDialUp::Run* ScriptedDialUp::activeRun(DialUpHandle handle) const
{
    // Handles are 1-based indexes into m_runs; 0 and values past the end are unknown.
    if (handle == 0 || handle > m_runs.size())
        return nullptr;
    const Run& run = m_runs[handle - 1];
    return active(run, elapsedMs()) ? &run : nullptr;
}

bool ScriptedDialUp::active(const Run& run, std::int64_t at) const
{
    // Active in the half-open span [startMs, endMs), and never again once hung up.
    return run.startMs <= at && at < run.endMs && m_hungUp.count(run.handle) == 0;
}
