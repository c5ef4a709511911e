#pragma once

#include "platform/DialUpService.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>

// A dial-up service the test sets by hand: the entries, each connection's
// entry, state and error by handle, and failures; it records hang-ups.
class FakeDialUp final : public DialUpService {
public:
    void setEntries(const QStringList& names, std::int32_t result = DialUpCode::kSuccess)
    {
        m_entries = names;
        m_entriesResult = result;
    }
    // Adds the connection (listed after the ones already there) or changes it.
    void setConnection(DialUpHandle handle, const QString& entry, std::int32_t state,
                       std::int32_t error = 0)
    {
        const auto it = findConnection(handle);
        if (it == m_connections.end())
            m_connections.push_back({{entry, handle}, {state, error}});
        else
            *it = {{entry, handle}, {state, error}};
    }
    // The connection ends: it leaves the list and its status can no longer be read.
    void drop(DialUpHandle handle)
    {
        const auto it = findConnection(handle);
        if (it != m_connections.end())
            m_connections.erase(it);
    }
    // A connection that began and ended unseen, handed over at the next takeEnded.
    void pass(const EndedConnection& ended) { m_ended.push_back(ended); }
    // A code other than 0 makes the enumeration of connections fail.
    void setEnumResult(std::int32_t code) { m_enumResult = code; }
    void setHangUpResult(std::int32_t code) { m_hangUpResult = code; }
    // Whether a hang-up ends the connection at once (a real line takes a moment).
    void setHangUpDrops(bool drops) { m_hangUpDrops = drops; }
    void setErrorText(std::int32_t code, const QString& text) { m_texts.insert(code, text); }
    // The counters a connection's interface reads from now on; none: unreadable.
    void setCounters(DialUpHandle handle, std::optional<LinkCounters> counters)
    {
        m_counters.insert(handle, counters);
    }

    // The profiles offered for the metered links; none: no NetworkManager.
    void setLinkProfiles(std::optional<std::vector<LinkProfile>> profiles)
    {
        m_linkProfiles = std::move(profiles);
    }

    std::int32_t listEntries(QStringList& names) override
    {
        ++listCalls;
        names = m_entries;
        return m_entriesResult;
    }
    std::int32_t enumConnections(std::vector<DialUpConnection>& connections) override
    {
        ++enumCalls;
        connections.clear();
        if (m_enumResult != DialUpCode::kSuccess)
            return m_enumResult;
        for (const Item& item : m_connections)
            connections.push_back(item.connection);
        return DialUpCode::kSuccess;
    }
    std::int32_t readStatus(DialUpHandle handle, DialUpStatus& status) override
    {
        ++statusCalls;
        statusHandles.push_back(handle);
        const auto it = findConnection(handle);
        if (handle == 0 || it == m_connections.end())
            return DialUpCode::kInvalidHandle;
        status = it->status;
        return DialUpCode::kSuccess;
    }
    std::int32_t hangUp(DialUpHandle handle) override
    {
        hangUps.push_back(handle);
        if (handle == 0 || findConnection(handle) == m_connections.end())
            return DialUpCode::kInvalidHandle;
        if (m_hangUpDrops)
            drop(handle);
        return m_hangUpResult;
    }
    bool readCounters(DialUpHandle handle, LinkCounters& counters) override
    {
        ++counterCalls;
        const auto it = m_counters.constFind(handle);
        if (findConnection(handle) == m_connections.end() || it == m_counters.constEnd() || !*it)
            return false;
        counters = **it;
        return true;
    }
    void takeEnded(std::vector<EndedConnection>& ended) override
    {
        ended = std::exchange(m_ended, {});
    }
    QString errorText(std::int32_t code) const override
    {
        return m_texts.contains(code) ? m_texts.value(code) : DialUpService::errorText(code);
    }
    void setMeteredChoice(const MeteredChoice& choice) override
    {
        meteredChoices.push_back(choice);
    }
    bool listLinkProfiles(std::vector<LinkProfile>& profiles) const override
    {
        profiles = m_linkProfiles.value_or(std::vector<LinkProfile>{});
        return m_linkProfiles.has_value();
    }

    std::vector<DialUpHandle> hangUps;
    std::vector<DialUpHandle> statusHandles;
    std::vector<MeteredChoice> meteredChoices; // as told, in turn
    int listCalls = 0;
    int enumCalls = 0;
    int statusCalls = 0;
    int counterCalls = 0;

private:
    struct Item {
        DialUpConnection connection;
        DialUpStatus status;
    };
    std::vector<Item>::iterator findConnection(DialUpHandle handle)
    {
        return std::find_if(m_connections.begin(), m_connections.end(),
                            [handle](const Item& i) { return i.connection.handle == handle; });
    }

    QStringList m_entries;
    std::int32_t m_entriesResult = DialUpCode::kSuccess;
    std::vector<Item> m_connections;
    std::int32_t m_enumResult = DialUpCode::kSuccess;
    std::int32_t m_hangUpResult = DialUpCode::kSuccess;
    bool m_hangUpDrops = true;
    QHash<std::int32_t, QString> m_texts;
    QHash<DialUpHandle, std::optional<LinkCounters>> m_counters;
    std::vector<EndedConnection> m_ended;
    std::optional<std::vector<LinkProfile>> m_linkProfiles;
};
