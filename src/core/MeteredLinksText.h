#pragma once

#include "platform/DialUpService.h"

#include <QString>
#include <vector>

// The settings text of the profiles a user counts as metered: "uuid:id" for
// each, ";" between them; within an id a backslash stands before a ";" or a
// backslash. A uuid holds neither ":" nor ";" (NetworkManager's are hex
// digits and dashes), so the first ":" of an item ends it.
namespace MeteredLinksText {

QString format(const std::vector<LinkProfile>& profiles);
// Items without a uuid are dropped; the text of an earlier version stays
// readable as far as it goes.
std::vector<LinkProfile> parse(const QString& text);

} // namespace MeteredLinksText
