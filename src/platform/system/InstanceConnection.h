#pragma once

#include "platform/files/UniqueFd.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>

// One accepted connection of the instance channel: reads one line of at most
// maxLine bytes, writes back what `reply` makes of it, and closes. A peer that
// sends more without ending its line, ends without a line, or stays silent
// longer than idleMs is let go. It deletes itself once done. A line already
// sent when it is made is answered at once.
class InstanceConnection final : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<QByteArray(const QString& line)>;

    InstanceConnection(UniqueFd fd, qsizetype maxLine, int idleMs, Reply reply, QObject* parent);

    // Sends all of data over a connected socket; false when it failed or the
    // peer has gone (which raises no SIGPIPE).
    static bool sendAll(int fd, const QByteArray& data);

    // Lets the peer go (closing the connection) unless it is gone already.
    void finish();
    bool done() const { return !m_fd.valid(); }

private:
    void readable();
    void expire();

    UniqueFd m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_buffer;
    qsizetype m_maxLine;
    Reply m_reply;
};
