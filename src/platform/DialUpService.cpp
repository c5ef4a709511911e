/*
 * Defaults for the optional parts of the service: error texts come from DialUpMessages, and a
 * layer that overrides nothing reports no counters, no unseen connections and no profiles.
 */
#include "platform/DialUpService.h"

#include "platform/dialup/DialUpMessages.h"

QString DialUpService::errorText(std::int32_t code) const
{
    return DialUpMessages::text(code);
}

bool DialUpService::readCounters(DialUpHandle, LinkCounters&)
{
    return false;
}

void DialUpService::takeEnded(std::vector<EndedConnection>& ended)
{
    ended.clear();
}

void DialUpService::setMeteredChoice(const MeteredChoice&) {}

bool DialUpService::listLinkProfiles(std::vector<LinkProfile>& profiles) const
{
    profiles.clear();
    return false;
}
