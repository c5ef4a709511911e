#include "shell/c_ShellExec.h"

#include "core/SettingsStore.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakeProfile.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/xdg/XdgHome.h"
#include "platform/xdg/XdgShell.h"
#include "shell/ShellPresets.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Shown when no application is associated with the type.
const QString kNoAssociation = QString::fromUtf8("関連づけが発見できませんでした。");
// Shown when the associated program is neither at its path nor found on PATH.
const QString kNoFile = QString::fromUtf8("関連づけのパスの位置にファイルがありません。");
// Shown when the Exec value cannot be split or the program fails to start.
const QString kInvalid = QString::fromUtf8("関連づけが不正です。");
// The style every box must be shown with; messages() checks it on each one.
constexpr int kExclamation = 48;

struct Env {
    FakeProfile profile;
    bool userDef = false;
    // Declared after profile and userDef, so both exist when the store is built from them.
    SettingsStore store{profile, "/app/", "taro", userDef};
    FakeUrlOpener urls;
    FakeMessageBox boxes;

    // Returns the texts of the boxes shown so far, in order, and fails the test for any box
    // without the exclamation style or the Tessa title.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& b : boxes.shown) {
            EXPECT_EQ(b.style, kExclamation);
            EXPECT_EQ(b.title, "Tessa");
            out << b.text;
        }
        return out;
    }
};

// The first start page offered is the home page the program is built with,
// without its scheme; the browser's default start page is it after "http://".
TEST(ShellPresets, TheFirstStartPageIsTheHomePage)
{
    const QString first = ShellPresets::kStartPages.first();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains(QStringLiteral("://")));
    const QString home = QStringLiteral(TESSA_HOMEPAGE);
    EXPECT_TRUE(home == "http://" + first || home == "https://" + first) << home.toStdString();
    EXPECT_EQ(ShellPresets::defaultStartPage(), "http://" + first);
}

TEST(c_ShellExecSettings, ReadWhenCreatedAndWrittenWhenReleased)
{
    Env env;
    {
        c_ShellExec shell(env.store, *std::make_unique<FakeShell>(), env.urls, env.boxes);
        EXPECT_EQ(shell.BrowseAddress(), ShellPresets::defaultStartPage());
        EXPECT_FALSE(shell.NetscapeFlagSupport());
        shell.set_BrowseAddress("http://www.example.jp/top/");
        shell.set_NetscapeFlagSupport(true);
    }
    // Releasing the launcher wrote both settings to tsDef.ini under [ShellEXEC], with CRLF line
    // ends and the option as True.
    EXPECT_EQ(env.profile.files["/app/tsDef.ini"],
              "[ShellEXEC]\r\nBwAdd=http://www.example.jp/top/\r\nNC=True\r\n");
    FakeShell fakeShell;
    // A second launcher on the same store reads the written values back.
    c_ShellExec again(env.store, fakeShell, env.urls, env.boxes);
    EXPECT_EQ(again.BrowseAddress(), "http://www.example.jp/top/");
    EXPECT_TRUE(again.NetscapeFlagSupport());
}

// A start page that is no address is not handed to the opener, and the user is
// told why nothing opens, with the launcher's box; an address opens silently.
TEST(c_ShellExecStartPage, ANonAddressIsToldAndNotOpened)
{
    const struct {
        const char* page;
        bool netscape;
        const char* opened; // nullptr: refused
    } cases[] = {
        {"-e", false, nullptr},
        {"; touch x", false, nullptr},
        {"--help", true, nullptr},
        {"", false, nullptr},
        {"http://start.example/", false, "http://start.example/"},
        {"start.example/a", true, "http://start.example/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Each case gets its own Env, so boxes and opened addresses never carry over from one case
        // to the next.
        Env env;
        FakeShell fake;
        // The http handler is present, so any refusal comes from the address alone.
        fake.associations["x-scheme-handler/http"] = {ShellService::Lookup::Found, "webby %u"};
        fake.onPath["webby"] = "/usr/bin/webby";
        fake.files = {"/usr/bin/webby"};
        c_ShellExec shell(env.store, fake, env.urls, env.boxes);
        shell.set_NetscapeFlagSupport(c.netscape);
        shell.set_BrowseAddress(QString::fromUtf8(c.page));
        // Index 1 opens the start page: the program is never started, and either the opener is
        // used or a message is given.
        shell.ShellAppExec(1, "http", shell.BrowseAddress(), false);
        EXPECT_TRUE(fake.started.isEmpty());
        if (c.opened) {
            ASSERT_EQ(env.urls.opened.size(), 1);
            EXPECT_EQ(env.urls.opened.first().toString(), c.opened);
            EXPECT_TRUE(env.messages().isEmpty());
        } else {
            EXPECT_TRUE(env.urls.opened.isEmpty());
            // The refusal message quotes the page as given, an empty one included.
            EXPECT_EQ(env.messages(),
                      QStringList{QString::fromUtf8("「") + QString::fromUtf8(c.page) +
                                  QString::fromUtf8("」はアドレスではないため開けませんでした。\n"
                                                    "機能設定の「ブラウザ・メーラー起動機能」で"
                                                    "初期ページを直してください。")});
        }
    }
}

// The menu's four calls, with and without the Netscape option, against one
// kind of association each.
struct LaunchCase {
    const char* name;
    bool netscape;
    // The index handed to ShellAppExec: 0 starts the program, 1 opens the start page or a new
    // mail, and other values do nothing.
    int flag;
    bool mailer;
    ShellService::Lookup lookup;
    const char* exec;
    // Puts files at the canonical webby path and at the mailer's path; flatpak is never among
    // them.
    bool fileThere;
    bool starts;         // the program's start succeeds
    QStringList started; // program and arguments of the one attempted start, if any
    QString opened;      // what the desktop's opener got, if anything
    QString message;     // the one message, if any
};

class c_ShellExecLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(c_ShellExecLaunch, StartsOpensOrTells)
{
    const LaunchCase& c = GetParam();
    Env env;
    FakeShell fake;
    const QString type = c.mailer ? "x-scheme-handler/mailto" : "x-scheme-handler/http";
    fake.associations[type] = {c.lookup, QString::fromUtf8(c.exec)};
    fake.onPath["webby"] = "/usr/bin/webby";
    // The file check looks at the canonical path, while the program is started by the path found
    // on PATH.
    fake.canonical["/usr/bin/webby"] = "/usr/lib/webby/webby";
    fake.onPath["flatpak"] = "/usr/bin/flatpak";
    if (c.fileThere)
        fake.files = {"/usr/lib/webby/webby", "/opt/Mail Box/mailer"};
    if (c.starts)
        fake.startable = {"/usr/bin/webby", "/opt/Mail Box/mailer", "/usr/bin/flatpak"};
    c_ShellExec shell(env.store, fake, env.urls, env.boxes);
    shell.set_NetscapeFlagSupport(c.netscape);
    shell.set_BrowseAddress("http://start.example/");
    // A new mail is addressed to the bare mailto: scheme.
    const QString target = c.mailer ? "mailto:" : shell.BrowseAddress();

    shell.ShellAppExec(c.flag, c.mailer ? "mailto" : "http", target, c.mailer);

    QStringList started;
    for (const auto& s : fake.started)
        started << s.program << s.arguments;
    // At most one start: the program gets its whole argument list in a single call, with no retry.
    EXPECT_LE(fake.started.size(), 1); // one attempt serves with an argument list
    EXPECT_EQ(started, c.started);
    QStringList opened;
    for (const QUrl& u : env.urls.opened)
        opened << u.toString();
    EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    EXPECT_EQ(env.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
}

using L = ShellService::Lookup;
// A plain program's other Exec arguments are not passed: PlainBrowser starts webby with nothing
// after it.
const char* const kWeb = "webby --new-window %u";
// Absolute and quoted, so it is checked as a file rather than searched on PATH.
const char* const kMail = "\"/opt/Mail Box/mailer\" -compose %U";
// A launcher command: it starts as a whole with only %u removed, and its program's file is not
// checked.
const char* const kFlat = "flatpak run --command=web org.example.Web @@u %u @@";

// Without an association, index 0 tells kNoAssociation, but an unreadable association lets the
// opener take the address. A program missing from PATH or from disk tells kNoFile, and broken
// quoting or a failed start tells kInvalid. The Netscape option adds -browser or -mail, and a new
// mail gets -h and the address. With the option, the start page checks the association and the
// file before opening.
INSTANTIATE_TEST_SUITE_P(
    Cases, c_ShellExecLaunch,
    ::testing::Values(
        LaunchCase{"PlainBrowser",
                   false,
                   0,
                   false,
                   L::Found,
                   kWeb,
                   true,
                   true,
                   {"/usr/bin/webby"},
                   {},
                   {}},
        LaunchCase{"PlainMailerQuotedPath",
                   false,
                   0,
                   true,
                   L::Found,
                   kMail,
                   true,
                   true,
                   {"/opt/Mail Box/mailer"},
                   {},
                   {}},
        LaunchCase{"Launcher",
                   false,
                   0,
                   false,
                   L::Found,
                   kFlat,
                   false,
                   true,
                   {"/usr/bin/flatpak", "run", "--command=web", "org.example.Web", "@@u", "@@"},
                   {},
                   {}},
        LaunchCase{"StartPage",
                   false,
                   1,
                   false,
                   L::None,
                   "",
                   false,
                   false,
                   {},
                   "http://start.example/",
                   {}},
        LaunchCase{"NewMail", false, 1, true, L::Error, "", false, false, {}, "mailto:", {}},
        LaunchCase{
            "NoAssociation", false, 0, false, L::None, "", false, false, {}, {}, kNoAssociation},
        LaunchCase{"UnreadableAssociation",
                   false,
                   0,
                   false,
                   L::Error,
                   "",
                   false,
                   false,
                   {},
                   "http://start.example/",
                   {}},
        LaunchCase{"ProgramNotOnPath",
                   false,
                   0,
                   false,
                   L::Found,
                   "gone %u",
                   false,
                   false,
                   {},
                   {},
                   kNoFile},
        LaunchCase{
            "ProgramFileMissing", false, 0, false, L::Found, kWeb, false, true, {}, {}, kNoFile},
        LaunchCase{"ProgramDoesNotStart",
                   false,
                   0,
                   false,
                   L::Found,
                   kWeb,
                   true,
                   false,
                   {"/usr/bin/webby"},
                   {},
                   kInvalid},
        LaunchCase{"BrokenQuoting",
                   false,
                   0,
                   false,
                   L::Found,
                   "\"webby %u",
                   false,
                   false,
                   {},
                   {},
                   kInvalid},
        LaunchCase{"NetscapeBrowser",
                   true,
                   0,
                   false,
                   L::Found,
                   kWeb,
                   true,
                   true,
                   {"/usr/bin/webby", "-browser"},
                   {},
                   {}},
        LaunchCase{"NetscapeMailer",
                   true,
                   0,
                   true,
                   L::Found,
                   kMail,
                   true,
                   true,
                   {"/opt/Mail Box/mailer", "-mail"},
                   {},
                   {}},
        LaunchCase{"NetscapeNewMail",
                   true,
                   1,
                   true,
                   L::Found,
                   kMail,
                   true,
                   true,
                   {"/opt/Mail Box/mailer", "-h", "mailto:"},
                   {},
                   {}},
        LaunchCase{"NetscapeStartPageChecksFirst",
                   true,
                   1,
                   false,
                   L::Found,
                   kWeb,
                   true,
                   true,
                   {},
                   "http://start.example/",
                   {}},
        LaunchCase{"NetscapeStartPageWithoutAssociation",
                   true,
                   1,
                   false,
                   L::None,
                   "",
                   false,
                   false,
                   {},
                   {},
                   kNoAssociation},
        LaunchCase{"NetscapeNewMailWithoutFile",
                   true,
                   1,
                   true,
                   L::Found,
                   kMail,
                   false,
                   true,
                   {},
                   {},
                   kNoFile},
        LaunchCase{"NetscapeNewMailDoesNotStart",
                   true,
                   1,
                   true,
                   L::Found,
                   kMail,
                   true,
                   false,
                   {"/opt/Mail Box/mailer", "-h", "mailto:"},
                   {},
                   kInvalid},
        LaunchCase{
            "OtherIndexDoesNothing", false, 2, false, L::Found, kWeb, true, true, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// FindExecutable maps a scheme, without regard to case, to its handler type when the second
// argument is true. Otherwise it maps an extension, with or without its dot, through the extension
// table; a full type is used as it is.
TEST(c_ShellExecFind, FindExecutableGivesTheProgramOfAnAssociation)
{
    Env env;
    FakeShell fake;
    fake.associations["x-scheme-handler/http"] = {L::Found, kWeb};
    fake.associations["text/html"] = {L::Found, "\"/opt/My View/view\" %f"};
    fake.associations["x-scheme-handler/ftp"] = {L::Found, kFlat};
    fake.extensionTypes["html"] = "text/html";
    fake.onPath["webby"] = "/usr/bin/webby";
    fake.onPath["flatpak"] = "/usr/bin/flatpak";
    c_ShellExec shell(env.store, fake, env.urls, env.boxes);
    EXPECT_EQ(shell.FindExecutable("http", true), "/usr/bin/webby");
    EXPECT_EQ(shell.FindExecutable("HTTP", true), "/usr/bin/webby");
    EXPECT_EQ(shell.FindExecutable("text/html", true), "/opt/My View/view");
    EXPECT_EQ(shell.FindExecutable("html", false), "/opt/My View/view");
    EXPECT_EQ(shell.FindExecutable(".html", false), "/opt/My View/view");
    // No type for txt and no handler for mailto both give an empty string.
    EXPECT_EQ(shell.FindExecutable("txt", false), "");
    EXPECT_EQ(shell.FindExecutable("mailto", true), "");
    // A launcher comes back as its whole command with the field code dropped and markers such as
    // @@u kept.
    EXPECT_EQ(shell.FindExecutable("ftp", true),
              "/usr/bin/flatpak run --command=web org.example.Web @@u @@");
}

} // namespace

namespace {

// The launcher on a home of the test's own, with programs that really start:
// each stand-in records how it was started into a file of its own.
class c_ShellExecOnHome : public ::testing::Test {
protected:
    XdgHome home;
    Env env;
    std::unique_ptr<XdgShell> xdg;
    std::unique_ptr<c_ShellExec> shell;

    void SetUp() override
    {
        // Builds the launcher on a real XdgShell over the test's own home, so lookups read the
        // files each test writes.
        xdg = std::make_unique<XdgShell>(home.environment());
        shell = std::make_unique<c_ShellExec>(env.store, *xdg, env.urls, env.boxes);
        shell->set_BrowseAddress("http://start.example/");
    }

    // A stand-in program at sub (below the home) that records its name, the
    // MARK variable and its arguments, one to a line.
    QString standIn(const QString& sub)
    {
        // The script writes to a .tmp file and renames it, so the record appears whole and
        // recordOf never reads it half written.
        const QString record = home.path(sub) + ".record";
        home.write(sub,
                   "#!/bin/sh\nprintf '%s\\n' \"$0\" \"MARK=$MARK\" \"$@\" > '" + record.toUtf8() +
                       ".tmp'\nmv '" + record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n",
                   true);
        return home.path(sub);
    }
    static QStringList recordOf(const QString& program)
    {
        QFile f(program + ".record");
        // Waits for the record because the program runs apart from the test; a record that never
        // comes reads as (not started) and fails the comparison.
        waitUntil([&] { return f.exists(); }, 10000, 20);
        if (!f.open(QIODevice::ReadOnly))
            return {"(not started)"};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void associate(const QByteArray& type, const QByteArray& exec)
    {
        // Names the entry after the type's last part, such as app-http.desktop, so associating the
        // same type again overwrites the earlier entry.
        home.entry("sys1", "app-" + type.split('/').last() + ".desktop", exec, type + ";");
    }
    // Index 0 starts the http program and 1 opens the start page; the mailer helper does the same
    // for mailto.
    void browser(int flag) { shell->ShellAppExec(flag, "http", shell->BrowseAddress(), false); }
    void mailer(int flag) { shell->ShellAppExec(flag, "mailto", "mailto:", true); }
};

TEST_F(c_ShellExecOnHome, QuotedExecWithFieldCodesStartsTheBareProgram)
{
    const QString program = standIn("My Apps/web browser");
    associate("x-scheme-handler/http", "\"" + program.toUtf8() + "\" --new-window %u");
    browser(0);
    // The record holds only $0 and an empty MARK: neither --new-window nor %u is passed.
    EXPECT_EQ(recordOf(program), (QStringList{program, "MARK="}));
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(c_ShellExecOnHome, ProgramOnPathStartsWithTheNetscapeSwitches)
{
    const QString program = standIn("bin/webmail");
    associate("x-scheme-handler/http", "webmail %U");
    associate("x-scheme-handler/mailto", "webmail --compose=%u");
    shell->set_NetscapeFlagSupport(true);
    browser(0);
    // webmail lies in the home's bin, which is on PATH, and the Netscape option adds -browser for
    // the browser.
    EXPECT_EQ(recordOf(program), (QStringList{program, "MARK=", "-browser"}));
    // Removing the record makes the next recordOf wait for the new start instead of reading the
    // old record.
    QFile::remove(program + ".record");
    mailer(0);
    EXPECT_EQ(recordOf(program), (QStringList{program, "MARK=", "-mail"}));
    QFile::remove(program + ".record");
    mailer(1);
    // A new mail with the option passes -h and the address.
    EXPECT_EQ(recordOf(program), (QStringList{program, "MARK=", "-h", "mailto:"}));
    EXPECT_TRUE(env.messages().isEmpty());
    EXPECT_TRUE(env.urls.opened.isEmpty());
}

TEST_F(c_ShellExecOnHome, ProgramReachedThroughALinkStartsUnderTheLinksName)
{
    const QString program = standIn("opt/multi-call");
    ASSERT_TRUE(QFile::link(program, home.path("bin/web-link")));
    associate("x-scheme-handler/http", "web-link %u");
    browser(0);
    const QStringList record = recordOf(program);
    ASSERT_FALSE(record.isEmpty());
    // $0 is the link found on PATH, not the file it points at.
    EXPECT_EQ(record.first(), home.path("bin/web-link"));
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(c_ShellExecOnHome, LauncherCommandStartsAsAWhole)
{
    const QString program = standIn("opt/sandboxed");
    associate("x-scheme-handler/mailto", "env MARK=launched " + program.toUtf8() + " --x %u");
    mailer(0);
    // MARK=launched shows that env ran the program; --x is passed and %u is dropped.
    EXPECT_EQ(recordOf(program), (QStringList{program, "MARK=launched", "--x"}));
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(c_ShellExecOnHome, FailuresAreToldWithTheirOwnMessages)
{
    browser(0);
    EXPECT_EQ(env.messages(), QStringList{kNoAssociation});
    env.boxes.shown.clear();

    // An absolute path that does not exist.
    associate("x-scheme-handler/http", home.path("gone/browser").toUtf8() + " %u");
    browser(0);
    EXPECT_EQ(env.messages(), QStringList{kNoFile});
    env.boxes.shown.clear();

    // A bare name not found on PATH tells the same message.
    associate("x-scheme-handler/http", "not-on-path %u");
    browser(0);
    EXPECT_EQ(env.messages(), QStringList{kNoFile});
    env.boxes.shown.clear();

    // A file without execute permission is found but fails to start.
    home.write("opt/not-a-program", "plain text, no execute permission\n");
    associate("x-scheme-handler/http", home.path("opt/not-a-program").toUtf8() + " %u");
    browser(0);
    EXPECT_EQ(env.messages(), QStringList{kInvalid});
    EXPECT_TRUE(env.urls.opened.isEmpty());
}

TEST_F(c_ShellExecOnHome, StartPageReachesTheOpenerEvenWithoutAssociation)
{
    // Neither handler is associated, yet index 1 hands both addresses to the opener without a
    // message.
    browser(1);
    mailer(1);
    EXPECT_EQ(env.urls.opened, (QList<QUrl>{QUrl("http://start.example/"), QUrl("mailto:")}));
    EXPECT_TRUE(env.messages().isEmpty());
}

TEST_F(c_ShellExecOnHome, UnreadableAssociationsLetTheDesktopOpenTheAddress)
{
    // A folder in place of the user's list makes the lookup an Error, and the address then goes to
    // the opener.
    QDir().mkpath(home.path("config/mimeapps.list"));
    browser(0);
    EXPECT_EQ(env.urls.opened, QList<QUrl>{QUrl("http://start.example/")});
    EXPECT_TRUE(env.messages().isEmpty());
}

} // namespace
