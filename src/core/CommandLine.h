#pragma once

#include "platform/DialUpChoice.h"

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line, read before anything else starts: --help and
// --version answer and end the program, an unknown option or an unexpected
// argument is a usage error (exit status 2), and so is a line to watch that
// cannot be (--demo with --dialup, a --dialup word DialUpChoice does not know).
// --history and --status print and end without starting the program.
class CommandLine {
public:
    enum class Action { Run, Help, Version, UsageError, History, Status };
    enum class Format { Text, Csv, Json }; // of --history and --status

    struct Outcome {
        Action action = Action::Run;
        QString message; // the usage error
        // The line --demo or --dialup names, for DialUpFactory; none when the
        // command line names no line.
        std::optional<DialUpChoice> dialUp;
        // The application directory --home names, which takes the place of
        // TESSA_HOME; empty when not given. --history reads the history there.
        QString home;
        bool platformOption = false; // Qt's -platform: the user chose the window system
        Format format = Format::Text;
        bool connections = false; // --history prints the connection records
        QString plan;             // --history of this plan only; empty: every plan
    };

    static Outcome parse(const QStringList& arguments);
    static QStringList fromArgv(int argc, const char* const* argv);

    static QString helpText();
    static QString versionText(); // "tessa 1.0.0"

    // Prints what the outcome asks for (help and version to standard output,
    // the error to standard error) and gives the exit status.
    static int finish(const Outcome& outcome);
    // Prints "tessa: MESSAGE" and a pointer to --help; returns 2.
    static int usageError(const QString& message);
};
