#pragma once

#include <QByteArray>
#include <QString>

// Which window system the program asks Qt for. The views' remembered places,
// "常に手前" and the pop-ups' places need a window system that lets a client
// place its own windows: X does, a Wayland compositor does not. So when a
// Wayland session also offers an X display (XWayland) and the user has chosen
// no platform, the program runs on X; a Wayland-only session runs natively.
namespace DisplayChoice {

// What the session offers, read from the environment and the command line.
struct Session {
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    bool platformOption;       // -platform on the command line
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray xDisplay;       // DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
};

Session fromEnvironment(bool platformOption);

// The value QT_QPA_PLATFORM is to get before the application object is made;
// empty to leave Qt's own choice alone.
QByteArray platformFor(const Session& session);

// Whether the Qt platform of that name lets the program place its windows.
bool placesWindows(const QString& platformName);

} // namespace DisplayChoice
