#pragma once

#include "platform/InstanceChannel.h"

#include <QStringList>

// A channel the test says is free or taken; sent commands are recorded.
class FakeInstanceChannel final : public InstanceChannel {
public:
    bool claim() override { return !taken; }
    void listen(Handler h) override { handler = std::move(h); }
    bool send(const QString& command, int) override
    {
        sent.append(command);
        return sendAccepted;
    }
    void answer(Responder r) override { responder = std::move(r); }
    std::optional<QByteArray> ask(const QString& question, int) override
    {
        asked.append(question);
        return responder ? responder(question) : std::nullopt;
    }
    // Delivers a command as a second instance would.
    bool deliver(const QString& command) { return handler && handler(command); }

    bool taken = false;
    bool sendAccepted = true;
    QStringList sent;
    QStringList asked;
    Handler handler;
    Responder responder;
};
