#pragma once

#include <QString>
#include <functional>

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
};
