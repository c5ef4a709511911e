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
        if (event.gone) {
            if (it != open.end()) {
                m_runs[it->second].endMs = event.atMs;
                open.erase(it);
            }
            continue;
        }
        if (it == open.end()) {
            Run run;
            run.name = event.name;
            run.handle = static_cast<DialUpHandle>(m_runs.size() + 1);
            run.startMs = event.atMs;
            run.endMs = kNever;
            m_runs.push_back(std::move(run));
            open.emplace(event.name, m_runs.size() - 1);
        }
        m_runs[open.at(event.name)].steps.push_back({event.atMs, {event.state, event.error}});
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

std::int64_t ScriptedDialUp::elapsedMs() const
{
    return m_clock.tickMs() - m_startTick;
}

const ScriptedDialUp::Run* ScriptedDialUp::activeRun(DialUpHandle handle) const
{
    if (handle == 0 || handle > m_runs.size())
        return nullptr;
    const Run& run = m_runs[handle - 1];
    return active(run, elapsedMs()) ? &run : nullptr;
}

bool ScriptedDialUp::active(const Run& run, std::int64_t at) const
{
    return run.startMs <= at && at < run.endMs && m_hungUp.count(run.handle) == 0;
}
