#pragma once

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>

// What a test needs from the machine: programs on PATH and files such as
// preload libraries. On a developer's machine a missing one skips the test;
// with CI set it fails it, so a machine without the tools cannot report green.
namespace RequiredTools {

inline const QString kFakeTime =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
inline const QString kXvfb = QStringLiteral("Xvfb");
inline const QString kXdotool = QStringLiteral("xdotool");

// The names of the tools that are missing, comma-separated; empty when none is.
// A name with a '/' is a file, any other a program on PATH.
inline QString missing(const QStringList& tools)
{
    QStringList absent;
    for (const QString& tool : tools) {
        const bool found = tool.contains(u'/') ? QFile::exists(tool)
                                               : !QStandardPaths::findExecutable(tool).isEmpty();
        if (!found)
            absent << tool;
    }
    return absent.join(QStringLiteral(", "));
}

inline bool underCi()
{
    return !qEnvironmentVariableIsEmpty("CI");
}

} // namespace RequiredTools

// Skips the test (fails it under CI) when one of the tools is missing.
#define REQUIRE_TOOLS(...)                                                                         \
    if (const QString absent_ = RequiredTools::missing(__VA_ARGS__); absent_.isEmpty()) {          \
    } else if (RequiredTools::underCi())                                                           \
        FAIL() << "CI is set and the machine lacks " << absent_.toStdString()                      \
               << " (scripts/install-deps.sh installs it)";                                        \
    else                                                                                           \
        GTEST_SKIP() << "needs " << absent_.toStdString()                                          \
                     << " (scripts/install-deps.sh installs it)"
