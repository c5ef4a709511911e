#include "platform/dialup/pppd/PppdPassingLinks.h"

#include <QFile>
#include <map>

namespace {

// The interface of a unit's pid file name, or empty for a link's.
QByteArray unitOf(const QByteArray& fileName)
{
    return fileName.startsWith("ppp-") ? QByteArray() : fileName.chopped(4);
}

} // namespace

void PppdPassingLinks::shown(const QByteArray& interfaceName)
{
    m_shown.insert(interfaceName);
}

void PppdPassingLinks::look(const std::vector<PppdChangeWatch::PidFileEvent>& events,
                            const QStringList& peers, std::int64_t nowMs)
{
    // The files that appeared since the last look, each with the link
    // that had appeared last before it.
    std::map<QByteArray, QString> appeared;
    QString lastLink;
    for (const PppdChangeWatch::PidFileEvent& event : events) {
        const QByteArray unit = unitOf(event.name);
        if (event.appeared) {
            if (unit.isEmpty())
                lastLink = QFile::decodeName(event.name.mid(4).chopped(4));
            appeared.try_emplace(event.name, lastLink);
            continue;
        }
        const auto fresh = appeared.find(event.name);
        if (!unit.isEmpty()) {
            // A unit file that was there at the last look, or whose link a
            // look reported up, ended a connection seen. Its name is free
            // again either way.
            if (fresh != appeared.end() && m_shown.count(unit) == 0)
                m_passed.push_back(
                    {peers.contains(fresh->second) ? fresh->second : QString(), nowMs});
            m_shown.erase(unit);
        }
        if (fresh != appeared.end())
            appeared.erase(fresh);
    }
}

void PppdPassingLinks::take(std::vector<EndedConnection>& ended, std::int64_t nowMs)
{
    ended.clear();
    for (const Passed& p : m_passed)
        ended.push_back({p.entry, nowMs - p.atMs, nowMs - p.atMs});
    m_passed.clear();
}
