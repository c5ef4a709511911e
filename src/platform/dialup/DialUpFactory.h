#pragma once

#include "platform/DialUpChoice.h"
#include "platform/DialUpService.h"

#include <QString>
#include <memory>
#include <optional>

class Clock;

// Makes the dial-up service chosen at start-up:
//   Demo   the built-in demonstration script
//   Sim    a scripted line playing the script file
//   Auto   NetworkManager's dial-up profiles and the pppd peers together
//          (the default)
//   Nm     NetworkManager only
//   Pppd   pppd only
// The command line's choice wins; without one, TESSA_DIALUP's word (auto, nm,
// pppd or sim:FILE) is read by DialUpChoice::parse.
class DialUpFactory {
public:
    struct Result {
        std::unique_ptr<DialUpService> service; // null on error
        QString error;                          // one line for standard error
    };

    // chosen: the command line's choice, if it names one.
    static Result create(const std::optional<DialUpChoice>& chosen,
                         const QString& environmentChoice, Clock& clock);
    static Result fromEnvironment(const std::optional<DialUpChoice>& chosen, Clock& clock);
};
