#pragma once

#include "platform/DialUpService.h"

#include <QString>
#include <QStringList>
#include <memory>

class Clock;

// Chooses the dial-up service at start-up:
//   --demo                the built-in demonstration script
//   --dialup=sim:FILE     a scripted line playing FILE
//   --dialup=auto         NetworkManager's dial-up profiles and the pppd peers
//                         together (the default)
//   --dialup=nm           NetworkManager only
//   --dialup=pppd         pppd only
//   TESSA_DIALUP          the same words, when the command line names none
// The command line wins over the environment; --demo together with --dialup is
// refused as contradictory.
class DialUpFactory {
public:
    struct Result {
        std::unique_ptr<DialUpService> service; // null on error
        QString error;                          // one line for standard error
    };

    // arguments: the program's command line (the first one, the program, is skipped).
    static Result create(const QStringList& arguments, const QString& environmentChoice,
                         Clock& clock);
    static Result fromEnvironment(const QStringList& arguments, Clock& clock);
};
