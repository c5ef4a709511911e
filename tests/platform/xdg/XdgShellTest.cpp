/*
 * Tests how XdgShell finds the default application for a MIME type on a temporary home. The cases
 * cover the precedence of the mimeapps.list files, desktop-specific lists, entries that are hidden
 * or not installed, the entries' own MimeType keys with added and removed associations, and Exec
 * escapes. Other tests cover extension lookup through the shared globs2 files, program search on
 * PATH, canonical paths, and the defaults XdgEnvironment gives unset or relative folders.
 */
#include "platform/xdg/XdgShell.h"
#include "platform/xdg/XdgHome.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kHttp = "x-scheme-handler/http";

// One [Default Applications] section naming id for the http scheme handler; id may hold several
// ids joined by semicolons.
QByteArray defaults(const QByteArray& id)
{
    return "[Default Applications]\nx-scheme-handler/http=" + id + "\n";
}

class XdgShellTest : public ::testing::Test {
protected:
    XdgHome home;
    // Builds a fresh XdgShell on each call, so every lookup reads the files as they are at that
    // moment.
    ShellService::Association lookup(const QString& desktop = {}, const QString& type = kHttp)
    {
        XdgShell shell(home.environment(desktop));
        return shell.defaultApplication(type);
    }
    // Installs eight entries whose Exec is the entry's own name followed by %u, so the Exec of a
    // result tells which list chose it.
    void installAll()
    {
        for (const char* name : {"one", "two", "three", "four", "five", "six", "seven", "eight"})
            home.entry("sys2", QString(name) + ".desktop", QByteArray(name) + " %u");
    }
};

// Each mimeapps.list, from the most to the least important, names its own
// application; taking them away one by one shows the order.
TEST_F(XdgShellTest, ListsAreReadInTheirOrderOfPrecedence)
{
    installAll();
    // Most important first: the config home, then the config folders, then the data home and the
    // data folders, the latter two with their lists in applications. Within each folder, the list
    // named after the desktop comes before the plain one.
    const QList<std::pair<QString, QByteArray>> lists = {
        {"config/lxqt-mimeapps.list", "one.desktop"},
        {"config/mimeapps.list", "two.desktop"},
        {"etcxdg/lxqt-mimeapps.list", "three.desktop"},
        {"etcxdg/mimeapps.list", "four.desktop"},
        {"data/applications/lxqt-mimeapps.list", "five.desktop"},
        {"data/applications/mimeapps.list", "six.desktop"},
        {"sys1/applications/lxqt-mimeapps.list", "seven.desktop"},
        {"sys2/applications/mimeapps.list", "eight.desktop"},
    };
    for (const auto& [file, id] : lists)
        home.write(file, defaults(id));
    // Each pass expects the list still on top to decide, then deletes it; chopped(8) strips
    // .desktop, so one.desktop must give one %u.
    for (const auto& [file, id] : lists) {
        const ShellService::Association a = lookup("LXQt");
        EXPECT_EQ(a.result, ShellService::Lookup::Found) << file.toStdString();
        EXPECT_EQ(a.exec, id.chopped(8) + " %u") << file.toStdString();
        ASSERT_TRUE(QFile::remove(home.path(file)));
    }
    EXPECT_EQ(lookup("LXQt").result, ShellService::Lookup::None);
}

TEST_F(XdgShellTest, DesktopSpecificListCountsOnlyOnThatDesktop)
{
    installAll();
    home.write("config/mimeapps.list", defaults("two.desktop"));
    home.write("config/gnome-mimeapps.list", defaults("one.desktop"));
    // The desktop value is a colon list matched without regard to case: GNOME selects
    // gnome-mimeapps.list, while KDE and no desktop fall back to mimeapps.list.
    EXPECT_EQ(lookup("ubuntu:GNOME").exec, "one %u");
    EXPECT_EQ(lookup("KDE").exec, "two %u");
    EXPECT_EQ(lookup().exec, "two %u");
}

TEST_F(XdgShellTest, DefaultThatIsNotInstalledGivesWayToTheNextOne)
{
    home.entry("data", "kept.desktop", "kept %u");
    home.entry("sys1", "hidden.desktop", "hidden %u", {}, "Hidden=true\n");
    home.entry("sys1", "tried.desktop", "tried %u", {}, "TryExec=not-on-path\n");
    home.write("config/mimeapps.list",
               defaults("gone.desktop;hidden.desktop;tried.desktop;kept.desktop;"));
    // gone is not installed, hidden has Hidden=true, and tried has a TryExec not found on PATH, so
    // the fourth id is taken.
    EXPECT_EQ(lookup().exec, "kept %u");
}

TEST_F(XdgShellTest, EntriesInSubfoldersAreFoundByTheirDesktopId)
{
    home.entry("sys1", "org/example/web.desktop", "web %u");
    // A file in a subfolder of applications is known by its relative path with slashes turned into
    // dashes.
    home.write("config/mimeapps.list", defaults("org-example-web.desktop"));
    EXPECT_EQ(lookup().exec, "web %u");
}

TEST_F(XdgShellTest, WithoutDefaultsTheEntriesOwnTypesDecide)
{
    home.entry("sys2", "a-viewer.desktop", "viewer %u", "text/html;");
    home.entry("sys2", "b-browser.desktop", "browser %u", "text/html;x-scheme-handler/http;");
    home.entry("sys2", "c-browser.desktop", "other %u", "x-scheme-handler/http;");
    // Of the two entries listing the http handler, b-browser is taken; a-viewer lists only
    // text/html.
    EXPECT_EQ(lookup().exec, "browser %u");
    // A removed association takes the entry out; an added one comes first.
    home.write("config/mimeapps.list",
               "[Removed Associations]\nx-scheme-handler/http=b-browser.desktop;\n");
    EXPECT_EQ(lookup().exec, "other %u");
    // Added Associations, even from a less important list, put a-viewer first although its own
    // MimeType lacks the type.
    home.write("etcxdg/mimeapps.list",
               "[Added Associations]\nx-scheme-handler/http=a-viewer.desktop;\n");
    EXPECT_EQ(lookup().exec, "viewer %u");
}

TEST_F(XdgShellTest, UserEntryHidesTheSystemOneOfTheSameId)
{
    home.entry("sys1", "web.desktop", "system-web %u", "x-scheme-handler/http;");
    home.entry("data", "web.desktop", "user-web %u", "x-scheme-handler/http;");
    // The data home comes before the data folders, so its entry of the same id wins.
    EXPECT_EQ(lookup().exec, "user-web %u");
}

TEST_F(XdgShellTest, EscapesOfTheExecValueAreResolved)
{
    home.entry("sys1", "web.desktop", "\"/opt/my\\sweb/run\" %u", "x-scheme-handler/http;");
    // Only the key's string escape is undone, turning \s into a space; the quotes and the field
    // code are left for the Exec rules.
    EXPECT_EQ(lookup().exec, "\"/opt/my web/run\" %u");
}

TEST_F(XdgShellTest, NothingAssociatedIsNone)
{
    home.entry("sys1", "viewer.desktop", "viewer %f", "text/plain;");
    EXPECT_EQ(lookup().result, ShellService::Lookup::None);
}

TEST_F(XdgShellTest, UnreadableListIsAnError)
{
    installAll();
    home.write("sys2/applications/mimeapps.list", defaults("eight.desktop"));
    // A folder where the user's list belongs cannot be read, and that makes the lookup an Error
    // even though a later list names an installed entry.
    QDir().mkpath(home.path("config/mimeapps.list")); // a folder where the list belongs
    EXPECT_EQ(lookup().result, ShellService::Lookup::Error);
}

TEST_F(XdgShellTest, ExtensionsGoThroughTheSharedMimeDatabase)
{
    // Lines are weight:type:pattern with optional flags; the cs flag makes *.C case-sensitive.
    home.write("sys1/mime/globs2", "# comment\n50:text/html:*.html\n60:text/x-own:*.html\n"
                                   "50:text/x-c:*.C:cs\n50:text/x-csrc:*.c\n");
    home.write("sys2/mime/globs2", "90:text/x-late:*.html\n90:text/x-later:*.late\n");
    XdgShell shell(home.environment());
    // sys1 outranks sys2, so its weight-60 text/x-own beats the weight-90 glob of sys2 for html.
    // Matching ignores case unless flagged, and late is found only in sys2.
    EXPECT_EQ(shell.mimeTypeForExtension("html"), "text/x-own");
    EXPECT_EQ(shell.mimeTypeForExtension("HTML"), "text/x-own");
    EXPECT_EQ(shell.mimeTypeForExtension("C"), "text/x-c");
    EXPECT_EQ(shell.mimeTypeForExtension("c"), "text/x-csrc");
    EXPECT_EQ(shell.mimeTypeForExtension("late"), "text/x-later");
    EXPECT_EQ(shell.mimeTypeForExtension("none"), "");
}

TEST_F(XdgShellTest, ProgramsAreFoundOnPathAndPathsMadeCanonical)
{
    home.program("browser");
    home.write("bin/not-executable", "x");
    XdgShell shell(home.environment());
    // Only a file with execute permission on PATH is found, and the answer is its full path.
    EXPECT_EQ(shell.findProgram("browser"), home.path("bin/browser"));
    EXPECT_EQ(shell.findProgram("not-executable"), "");
    EXPECT_EQ(shell.findProgram("missing"), "");
    QDir().mkpath(home.path("bin/sub"));
    EXPECT_EQ(shell.canonicalPath(home.path("bin/sub/../browser")),
              QFileInfo(home.path("bin/browser")).canonicalFilePath());
    // A path through a folder that does not exist has no canonical form and gives an empty string.
    EXPECT_EQ(shell.canonicalPath(home.path("bin/missing/../browser")), "");
    EXPECT_TRUE(shell.isFile(home.path("bin/browser")));
    EXPECT_FALSE(shell.isFile(home.path("bin/sub")));
}

TEST(XdgEnvironment, UnsetOrRelativeFoldersTakeTheirDefaults)
{
    // The arguments are home, config home, config folders, data home, data folders, desktop and
    // PATH. An empty config home, a relative data home and empty data folders take their defaults.
    // Relative entries of a folder list are dropped, and the desktop name is lowercased.
    const XdgEnvironment e = XdgEnvironment::fromValues("/home/taro", "", "relative:/etc/own",
                                                        "rel", "", "X-Cinnamon", "");
    EXPECT_EQ(e.configHome, "/home/taro/.config");
    EXPECT_EQ(e.configDirs, QStringList{"/etc/own"});
    EXPECT_EQ(e.dataHome, "/home/taro/.local/share");
    EXPECT_EQ(e.dataDirs, (QStringList{"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(e.desktops, QStringList{"x-cinnamon"});
    XdgShell shell(e);
    EXPECT_EQ(shell.applicationsFolder(), "/home/taro/.local/share/applications");
    EXPECT_EQ(shell.autostartFolder(), "/home/taro/.config/autostart");
}

} // namespace
