#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A Wayland compositor of the test's own: weston with its headless backend,
// its software renderer (so that it can take screenshots) and no user
// configuration; with xwayland, an X server of its own too, started when the
// first X client comes. Given an X display (nestedIn), weston shows its output
// in a window there instead, and takes its pointer from it: xdotool on that
// display then acts as a person's mouse. Empty socket() when it could not be
// started.
class Weston {
public:
    explicit Weston(bool xwayland = false, const QString& nestedIn = {});
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // The compositor's socket as an absolute path, for WAYLAND_DISPLAY.
    QString socket() const { return m_socket; }
    // The X display its XWayland listens on (":N"), once weston says so.
    QString xDisplay(int timeoutMs = 10000);
    // Weston's own description of what it shows (weston-debug scene-graph).
    QString sceneGraph() const;
    // Where the compositor shows the top-level window of the process; (-1, -1)
    // while it shows none.
    QPoint topLevelPosition(qint64 pid) const;
    // Saves what the compositor shows as a PNG file.
    bool screenshot(const QString& pngPath) const;

private:
    QProcessEnvironment clientEnvironment() const;

    QTemporaryDir m_runtime;
    QProcess m_server;
    QString m_socket;
    QByteArray m_log;
};
