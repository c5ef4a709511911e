/*
 * Turns one line word into a choice by exact, case-sensitive match; Demo is never produced here.
 */
#include "platform/DialUpChoice.h"

std::optional<DialUpChoice> DialUpChoice::parse(const QString& word, const QString& origin,
                                                QString& error)
{
    if (word == u"pppd")
        return DialUpChoice{Kind::Pppd, {}};
    if (word == u"nm")
        return DialUpChoice{Kind::Nm, {}};
    if (word == u"auto")
        return DialUpChoice{Kind::Auto, {}};
    // For "sim:/tmp/s.txt", mid(4) gives "/tmp/s.txt"; a bare "sim:" leaves the path empty and
    // fails with the origin named.
    if (word.startsWith(u"sim:")) {
        const QString path = word.mid(4);
        if (!path.isEmpty())
            return DialUpChoice{Kind::Sim, path};
        error = QStringLiteral("%1: sim: needs a script file").arg(origin);
        return std::nullopt;
    }
    error = QStringLiteral("%1: unknown choice \"%2\"; use auto, nm, pppd or sim:FILE")
                .arg(origin, word);
    return std::nullopt;
}
