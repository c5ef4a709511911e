/*
 * Tables how DisplayChoice::platformFor picks a Qt platform from the session, and which platforms
 * let the program place its windows itself. Going by the case names, a Session gives a platform
 * already set, whether -platform was given, a Wayland socket name, an X display and the session
 * type.
 */
#include "platform/DisplayChoice.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    DisplayChoice::Session session;
    const char* platform; // QT_QPA_PLATFORM to set; "" leaves Qt's choice
};

// An X display with any sign of Wayland gives xcb, and Wayland without an X display gives wayland.
// A platform already chosen, or no sign of Wayland, leaves the choice to Qt with an empty result.
// A "wayland" session type counts as Wayland even without a socket name.
const Case kCases[] = {
    {"X only", {"", false, "", ":0", "x11"}, ""},
    {"nothing at all", {"", false, "", "", ""}, ""},
    {"Wayland with XWayland", {"", false, "wayland-0", ":0", "wayland"}, "xcb"},
    {"Wayland with XWayland, no session type", {"", false, "wayland-1", ":1", ""}, "xcb"},
    {"Wayland only", {"", false, "wayland-0", "", "wayland"}, "wayland"},
    {"Wayland only, no session type", {"", false, "wayland-0", "", ""}, "wayland"},
    {"Wayland session on its default socket", {"", false, "", "", "wayland"}, "wayland"},
    {"its default socket and XWayland", {"", false, "", ":0", "wayland"}, "xcb"},
    {"QT_QPA_PLATFORM chosen", {"wayland", false, "wayland-0", ":0", "wayland"}, ""},
    {"QT_QPA_PLATFORM chosen, Wayland only", {"xcb", false, "wayland-0", "", ""}, ""},
    {"-platform given", {"", true, "wayland-0", ":0", "wayland"}, ""},
    {"-platform given, Wayland only", {"", true, "wayland-0", "", ""}, ""},
};

} // namespace

TEST(DisplayChoice, PlatformBySession)
{
    for (const Case& c : kCases)
        EXPECT_EQ(DisplayChoice::platformFor(c.session), QByteArray(c.platform)) << c.what;
}

// The wayland names tried report false, and every other platform tried reports true.
TEST(DisplayChoice, OnlyWaylandPlatformsLeaveThePlacesToTheCompositor)
{
    for (const char* name : {"wayland", "wayland-egl", "wayland-brcm"})
        EXPECT_FALSE(DisplayChoice::placesWindows(QString::fromLatin1(name))) << name;
    for (const char* name : {"xcb", "offscreen", "minimal", "vnc", "eglfs"})
        EXPECT_TRUE(DisplayChoice::placesWindows(QString::fromLatin1(name))) << name;
}
