/*
 * Reads the session from the environment and decides which Qt platform to request, so that windows
 * can be placed where the window system allows it.
 */
#include "platform/DisplayChoice.h"

#include <QtGlobal>

namespace DisplayChoice {

Session fromEnvironment(bool platformOption)
{
    return {qgetenv("QT_QPA_PLATFORM"), platformOption, qgetenv("WAYLAND_DISPLAY"),
            qgetenv("DISPLAY"), qgetenv("XDG_SESSION_TYPE")};
}

QByteArray platformFor(const Session& session)
{
    if (!session.qpaPlatform.isEmpty() || session.platformOption)
        return {}; // the user's choice
    // Without WAYLAND_DISPLAY a Wayland session's clients use its default socket.
    const bool wayland = !session.waylandDisplay.isEmpty() || session.sessionType == "wayland";
    if (!wayland)
        return {};
    // When Wayland and an X display are both offered, "xcb" is chosen to run under XWayland;
    // Wayland alone gives "wayland".
    return session.xDisplay.isEmpty() ? QByteArrayLiteral("wayland") : QByteArrayLiteral("xcb");
}

bool placesWindows(const QString& platformName)
{
    // Any name starting with "wayland", such as "wayland-egl", counts as unable to place windows.
    return !platformName.startsWith(QLatin1String("wayland"));
}

} // namespace DisplayChoice
