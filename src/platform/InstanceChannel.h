#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The single-instance channel: the first start of the program owns it, a later
// start sends it a command and ends.
class InstanceChannel {
public:
    // Answers whether the command is accepted.
    using Handler = std::function<bool(const QString& command)>;

    virtual ~InstanceChannel() = default;
    // Takes the channel; false when another instance of this user holds it.
    virtual bool claim() = 0;
    // Starts taking commands (after a successful claim).
    virtual void listen(Handler handler) = 0;
    // Sends a command to the instance that holds the channel; true when it accepted it.
    virtual bool send(const QString& command, int timeoutMs) = 0;

    // Answers a question with one line of text (no line break in it); nothing
    // when it has no answer.
    using Responder = std::function<std::optional<QByteArray>(const QString& question)>;
    // Starts answering questions as well (after listen).
    virtual void answer(Responder responder) = 0;
    // Asks the instance that holds the channel; nothing when none answers.
    virtual std::optional<QByteArray> ask(const QString& question, int timeoutMs) = 0;
};
