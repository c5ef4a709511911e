/*
 * Merges two DialUpService layers: each listing call first rereads both name lists, then labels
 * the names that the other layer also lists, tags NetworkManager handles with kNetworkManagerBit
 * and strips that bit again before handing a handle back to the layer that owns it. Scratch
 * vectors are reused between calls, and the layer of the last hang-up is kept for wording errors.
 */
#include "platform/dialup/CombinedDialUp.h"

#include <algorithm>

namespace {

const QString kNmSuffix = QStringLiteral(" (NM)");
const QString kPppdSuffix = QStringLiteral(" (pppd)");

} // namespace

CombinedDialUp::CombinedDialUp(std::unique_ptr<DialUpService> networkManager,
                               std::unique_ptr<DialUpService> pppd)
    : m_nm(std::move(networkManager)), m_pppd(std::move(pppd))
{
}

// The NetworkManager result is dropped; only pppd's is kept, for listEntries to report when
// NetworkManager lists nothing.
void CombinedDialUp::readNames()
{
    // Both layers answer from what they already hold.
    m_nm->listEntries(m_nmNames);
    m_pppdResult = m_pppd->listEntries(m_pppdNames);
}

// Example: "Office" in both lists shows as "Office (NM)" and "Office (pppd)", while "Home", listed
// only by pppd, stays "Home".
QString CombinedDialUp::shown(const QString& name, bool networkManager) const
{
    const QStringList& other = networkManager ? m_pppdNames : m_nmNames;
    if (!other.contains(name))
        return name;
    return name + (networkManager ? kNmSuffix : kPppdSuffix);
}

std::int32_t CombinedDialUp::listEntries(QStringList& names)
{
    readNames();
    names.clear();
    for (const QString& name : m_nmNames)
        names.append(shown(name, true));
    for (const QString& name : m_pppdNames)
        names.append(shown(name, false));
    std::sort(names.begin(), names.end());
    // A missing peers folder is no error while NetworkManager lists entries.
    return m_nmNames.isEmpty() ? m_pppdResult : DialUpCode::kSuccess;
}

std::int32_t CombinedDialUp::enumConnections(std::vector<DialUpConnection>& connections)
{
    readNames();
    connections.clear();
    const std::int32_t nmResult = m_nm->enumConnections(m_scratch);
    for (const DialUpConnection& c : m_scratch)
        connections.push_back({shown(c.entryName, true), c.handle | kNetworkManagerBit});
    const std::int32_t pppdResult = m_pppd->enumConnections(m_scratch);
    for (const DialUpConnection& c : m_scratch) {
        // A pppd handle that already has the top bit would later be routed to NetworkManager, so
        // it is left out.
        if ((c.handle & kNetworkManagerBit) == 0)
            connections.push_back({shown(c.entryName, false), c.handle});
    }
    // NetworkManager's error wins; pppd's result shows only when NetworkManager succeeded, though
    // both layers' connections are gathered either way.
    return nmResult != DialUpCode::kSuccess ? nmResult : pppdResult;
}

DialUpService& CombinedDialUp::layerOf(DialUpHandle handle) const
{
    return (handle & kNetworkManagerBit) != 0 ? *m_nm : *m_pppd;
}

std::int32_t CombinedDialUp::readStatus(DialUpHandle handle, DialUpStatus& status)
{
    // Zero, or the bit alone, leaves no handle for a layer.
    if (handle == 0 || handle == kNetworkManagerBit)
        return DialUpCode::kInvalidHandle;
    return layerOf(handle).readStatus(handle & ~kNetworkManagerBit, status);
}

std::int32_t CombinedDialUp::hangUp(DialUpHandle handle)
{
    if (handle == 0 || handle == kNetworkManagerBit)
        return DialUpCode::kInvalidHandle;
    DialUpService& layer = layerOf(handle);
    m_lastHangUp = &layer;
    return layer.hangUp(handle & ~kNetworkManagerBit);
}

bool CombinedDialUp::readCounters(DialUpHandle handle, LinkCounters& counters)
{
    if (handle == 0 || handle == kNetworkManagerBit)
        return false;
    return layerOf(handle).readCounters(handle & ~kNetworkManagerBit, counters);
}

// Example of the final order: upMsAgo 5000 sorts before 2000, and equal ages keep NetworkManager's
// connections first, as they were appended first.
void CombinedDialUp::takeEnded(std::vector<EndedConnection>& ended)
{
    readNames();
    m_nm->takeEnded(ended);
    for (EndedConnection& c : ended) {
        // An unnamed connection gets no suffix.
        if (!c.entryName.isEmpty())
            c.entryName = shown(c.entryName, true);
    }
    m_pppd->takeEnded(m_endedScratch);
    for (EndedConnection& c : m_endedScratch) {
        if (!c.entryName.isEmpty())
            c.entryName = shown(c.entryName, false);
        ended.push_back(std::move(c));
    }
    // One queue in the order the connections began.
    std::stable_sort(ended.begin(), ended.end(),
                     [](const auto& a, const auto& b) { return a.upMsAgo > b.upMsAgo; });
}

QString CombinedDialUp::errorText(std::int32_t code) const
{
    // A hang-up's refusal is worded by the layer that refused it.
    return m_lastHangUp != nullptr ? m_lastHangUp->errorText(code) : m_pppd->errorText(code);
}

void CombinedDialUp::setMeteredChoice(const MeteredChoice& choice)
{
    m_nm->setMeteredChoice(choice);
    m_pppd->setMeteredChoice(choice);
}

bool CombinedDialUp::listLinkProfiles(std::vector<LinkProfile>& profiles) const
{
    // pppd contributes no link profiles.
    return m_nm->listLinkProfiles(profiles);
}
