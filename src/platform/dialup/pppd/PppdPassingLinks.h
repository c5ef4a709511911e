#pragma once

#include "platform/DialUpService.h"
#include "platform/dialup/pppd/PppdChangeWatch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <set>
#include <vector>

// The pppd connections that came up and ended between two looks at /proc, as
// the run folders' file events tell of them. A unit's pid file ("pppN.pid")
// is written once the link's interface exists and goes when pppd ends, so one
// that appeared and went again among the events of one look, and whose
// interface no look reported up, is a connection nobody saw. Its entry is the
// link's name of the "ppp-NAME.pid" that appeared last before it, when that
// is a peer; else it is left unnamed. The processes themselves are gone by
// then, and the events carry no time: both moments are those the events were
// read at.
class PppdPassingLinks {
public:
    // A look reported the connection on this interface up: its pid file's
    // going ends a connection seen.
    void shown(const QByteArray& interfaceName);
    // The pid-file events read for one look, in order, at nowMs.
    void look(const std::vector<PppdChangeWatch::PidFileEvent>& events, const QStringList& peers,
              std::int64_t nowMs);
    // Hands over what was found (DialUpService::takeEnded).
    void take(std::vector<EndedConnection>& ended, std::int64_t nowMs);

private:
    struct Passed {
        QString entry;
        std::int64_t atMs = 0;
    };
    std::set<QByteArray> m_shown;
    std::vector<Passed> m_passed;
};
