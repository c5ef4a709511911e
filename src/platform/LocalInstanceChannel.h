#pragma once

#include "platform/InstanceChannel.h"

#include <QLockFile>
#include <QObject>
#include <memory>

class QLocalServer;
class QLocalSocket;

// A lock file and a local socket in a folder only the user can enter
// ($XDG_RUNTIME_DIR/tessa, else /tmp/tessa-UID). Peers of another user are refused.
// A lock left by a crashed instance is taken over.
class LocalInstanceChannel : public QObject, public InstanceChannel {
    Q_OBJECT
public:
    explicit LocalInstanceChannel(const QString& folder = defaultFolder(),
                                  QObject* parent = nullptr);
    ~LocalInstanceChannel() override;

    static QString defaultFolder();

    bool claim() override;
    void listen(Handler handler) override;
    bool send(const QString& command, int timeoutMs) override;

private:
    void onConnection();
    void onReadyRead(QLocalSocket* socket);
    bool folderIsPrivate() const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    Handler m_handler;
};
