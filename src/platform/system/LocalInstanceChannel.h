#pragma once

#include "platform/InstanceChannel.h"
#include "platform/files/UniqueFd.h"

#include <QLockFile>
#include <QObject>
#include <QSocketNotifier>
#include <memory>

// One instance per settings folder: a lock file in the settings folder itself
// keeps a second instance out of it. The second start hands its command over
// through a local socket in a folder only the user can enter
// ($XDG_RUNTIME_DIR/tessa, else /tmp/tessa-UID), guarded by a lock of its own.
// Peers of another user are refused; locks left by a crashed instance are taken
// over. A socket folder someone else could enter is not used: the instance
// then starts without the hand-over, still alone in its settings folder.
// The settings folder's lock alone decides whether this is a second start:
// a flooded or silent socket makes the hand-over fail, never the claim.
// A line that begins with "?" is a question: the answer is "ok " and the
// responder's line, or "refused".
class LocalInstanceChannel : public QObject, public InstanceChannel {
    Q_OBJECT
public:
    // A connection must deliver its line within this time. A start sends it
    // at once, in one write, right after connecting.
    static constexpr int kConnectionMs = 1000;
    // After running out of descriptors, connections are taken again after this.
    static constexpr int kAcceptRetryMs = 1000;
    // At most this many connections are served at once (each holds one
    // descriptor and at most a line's bytes). When a new one comes while all
    // are taken, the oldest still waiting for its line is let go: a peer that
    // opens connections and stays silent cannot keep an honest one out.
    static constexpr int kMaxConnections = 32;
    // Connections the kernel queues before they are taken.
    static constexpr int kBacklog = 64;
    // No answer to a question is longer.
    static constexpr qsizetype kMaxAnswer = 16 * 1024;

    explicit LocalInstanceChannel(const QString& settingsFolder,
                                  const QString& socketFolder = defaultFolder(),
                                  QObject* parent = nullptr);
    ~LocalInstanceChannel() override;

    static QString defaultFolder();

    bool claim() override;
    void listen(Handler handler) override;
    bool send(const QString& command, int timeoutMs) override;
    void answer(Responder responder) override { m_responder = std::move(responder); }
    std::optional<QByteArray> ask(const QString& question, int timeoutMs) override;

private:
    void acceptPending();
    void serve(int fd);
    bool makePrivateFolder() const;
    bool folderIsPrivate() const;
    QString socketPath() const;
    // The reply line to a command or a question ("?" before its text).
    QByteArray reply(const QString& line) const;
    // Sends the line and waits for the one-line reply; nothing on a failure.
    std::optional<QByteArray> exchange(const QString& line, int timeoutMs);

    QString m_settingsFolder;
    QString m_folder;
    std::unique_ptr<QLockFile> m_settingsLock;
    std::unique_ptr<QLockFile> m_socketLock;
    UniqueFd m_listener;
    // A member, not a pointer: the call that pauses it runs when no descriptor
    // is left, where a sanitizer cannot check a pointer's dynamic type.
    QSocketNotifier m_notifier{QSocketNotifier::Read};
    Handler m_handler;
    Responder m_responder;
};
