#pragma once

#include "platform/DialUpService.h"

#include <memory>

// Two dial-up layers seen as one phone book: NetworkManager's profiles and the
// pppd peers. A name that both list is told apart by a suffix, " (NM)" and
// " (pppd)", in the list and in the connections alike. NetworkManager's handles
// carry the top bit, which no process id reaches, so a handle finds its layer.
class CombinedDialUp final : public DialUpService {
public:
    CombinedDialUp(std::unique_ptr<DialUpService> networkManager,
                   std::unique_ptr<DialUpService> pppd);

    std::int32_t listEntries(QStringList& names) override;
    std::int32_t enumConnections(std::vector<DialUpConnection>& connections) override;
    std::int32_t readStatus(DialUpHandle handle, DialUpStatus& status) override;
    std::int32_t hangUp(DialUpHandle handle) override;
    bool readCounters(DialUpHandle handle, LinkCounters& counters) override;
    void takeEnded(std::vector<EndedConnection>& ended) override;
    QString errorText(std::int32_t code) const override;
    // Both layers take the choice; the profiles are NetworkManager's.
    void setMeteredChoice(const MeteredChoice& choice) override;
    bool listLinkProfiles(std::vector<LinkProfile>& profiles) const override;

    static constexpr DialUpHandle kNetworkManagerBit = 0x80000000u;

private:
    void readNames();
    QString shown(const QString& name, bool networkManager) const;
    DialUpService& layerOf(DialUpHandle handle) const;

    std::unique_ptr<DialUpService> m_nm;
    std::unique_ptr<DialUpService> m_pppd;
    QStringList m_nmNames;
    QStringList m_pppdNames;
    std::int32_t m_pppdResult = 0;
    std::vector<DialUpConnection> m_scratch;
    std::vector<EndedConnection> m_endedScratch;
    const DialUpService* m_lastHangUp = nullptr;
};
