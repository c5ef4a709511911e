#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// xdotool on one virtual display, as the end-to-end tests drive a program:
// windows are waited for by name or class, and every key goes out only once
// the window meant to receive it has the keyboard focus (a menu open on a
// window leaves the focus with that window). Failures say what had it.
class XdoTool {
public:
    explicit XdoTool(QString display);

    // Runs xdotool; what it printed, trimmed.
    QString run(const QStringList& args) const;
    // The visible windows that match an `xdotool search` (e.g. {"--name", "^Tessa$"}).
    QStringList visible(const QStringList& search) const;
    // The first visible window that matches, once there is one; empty on time-out.
    QString waitForWindow(const QStringList& search, int timeoutMs = 15000) const;
    // Waits until the window is no longer shown.
    bool waitUntilGone(const QString& id, int timeoutMs = 15000) const;
    QSize size(const QString& id) const;
    // The window that has the keyboard focus, as "id (name)".
    QString focused() const;

    // Gives the window the focus and waits until it has it.
    ::testing::AssertionResult focus(const QString& id, int timeoutMs = 5000) const;
    // Sends the keys one by one, each once the window has the focus.
    ::testing::AssertionResult keys(const QString& id, const QStringList& keys,
                                    int timeoutMs = 5000) const;
    // Opens the window's context menu with a right click at (x, y), waits
    // until it is shown, walks it by keyboard and waits until it has closed.
    ::testing::AssertionResult chooseFromMenu(const QString& window, int x, int y,
                                              const QStringList& keys) const;
    // Waits for a window of the name (the newest of them), focuses it, answers
    // it with the key and waits until it has gone.
    ::testing::AssertionResult answer(const QString& name, const QString& key,
                                      int timeoutMs = 30000) const;

private:
    QString focusId() const;

    QString m_display;
};
