#pragma once

#include <QString>
#include <optional>

// Which line to watch, as the command line (--demo, --dialup=LINE) or the
// environment (TESSA_DIALUP) names it. DialUpFactory makes the service.
struct DialUpChoice {
    enum class Kind { Auto, Nm, Pppd, Sim, Demo };

    Kind kind = Kind::Auto;
    QString scriptPath; // Sim: the script file

    friend bool operator==(const DialUpChoice&, const DialUpChoice&) = default;

    // A line word: auto, nm, pppd or sim:FILE, in lower case. Nothing for any
    // other word or "sim:" without a file, with the reason, beginning with
    // origin (the option or the variable that gave the word), in error.
    static std::optional<DialUpChoice> parse(const QString& word, const QString& origin,
                                             QString& error);
};
