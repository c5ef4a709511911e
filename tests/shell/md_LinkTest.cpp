#include "shell/md_Link.h"

#include "fakes/FakeMessageBox.h"
#include "platform/xdg/DesktopEntryFile.h"
#include "platform/xdg/XdgHome.h"
#include "platform/xdg/XdgShell.h"
#include "shell/DesktopExec.h"
#include "support/RequiredTools.h"

#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMoveFailed = QString::fromUtf8("移動に失敗しました");
const QString kDeleteFailed = QString::fromUtf8("削除失敗");
// The picture the caller hands over; placed as it is.
const QByteArray kIcon = QByteArrayLiteral("\x89PNG\r\n\x1a\n-icon-");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kValidator = QStringLiteral("desktop-file-validate");

// desktop-file-validate's complaints; empty when the entry is valid.
std::string validate(const QString& path)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kValidator, {path});
    p.waitForFinished(10000);
    const QString out = QString::fromUtf8(p.readAll());
    return p.exitCode() == 0 && out.trimmed().isEmpty() ? std::string()
                                                        : (out + "(failed)").toStdString();
}

class md_LinkTest : public ::testing::Test {
protected:
    XdgHome home;
    FakeMessageBox boxes;
    QString programs() const { return home.path("data/applications/Tessaline.desktop"); }
    QString autostart() const { return home.path("config/autostart/Tessaline.desktop"); }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& b : boxes.shown)
            out << b.text;
        return out;
    }
    QStringList execOf(const QString& path) const
    {
        const DesktopEntryFile entry(readAll(path));
        return DesktopExec::split(entry.string("Desktop Entry", "Exec")).value_or(QStringList{"?"});
    }
};

TEST_F(md_LinkTest, EntryEndsOnlyInAutostartAndStartsTheRunningExecutable)
{
    XdgShell shell(home.environment());
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(programs()));
    ASSERT_TRUE(QFile::exists(autostart()));
    EXPECT_EQ(QDir(home.path("config/autostart")).entryList(QDir::Files),
              QStringList{"Tessaline.desktop"});
    EXPECT_EQ(execOf(autostart()), QStringList{"/opt/tessa/bin/tessa"});
    const DesktopEntryFile entry(readAll(autostart()));
    EXPECT_EQ(entry.string("Desktop Entry", "Name"), "Tessa");
    EXPECT_EQ(entry.string("Desktop Entry", "Type"), "Application");
    EXPECT_FALSE(entry.string("Desktop Entry", "Comment").isEmpty());
    EXPECT_EQ(entry.string("Desktop Entry", "Icon"), "tessa");
    EXPECT_EQ(readAll(home.path("data/icons/hicolor/64x64/apps/tessa.png")), kIcon);
    // A second registration replaces the first without a word.
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(QFile::exists(autostart()));
}

TEST_F(md_LinkTest, SettingsFolderOfTheRunIsCarriedOver)
{
    XdgEnvironment env = home.environment();
    env.tessaHome = "/home/taro/My \"Tessa\" $HOME\\settings";
    env.executable = "/opt/Tessa 1.0/tessa";
    XdgShell shell(env);
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(execOf(autostart()), (QStringList{"/opt/Tessa 1.0/tessa",
                                                "--home=/home/taro/My \"Tessa\" $HOME\\settings"}));
}

// The entry passes the desktop's own check, with a plain start and with one
// that carries the settings folder over through quotes and escapes.
TEST_F(md_LinkTest, EntriesPassTheDesktopFileCheck)
{
    REQUIRE_TOOLS({kValidator});
    XdgEnvironment env = home.environment();
    {
        XdgShell shell(env);
        md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
        EXPECT_EQ(validate(autostart()), "");
    }
    env.tessaHome = "/home/taro/My \"Tessa\" $HOME\\settings";
    env.executable = "/opt/Tessa 1.0/tessa";
    XdgShell shell(env);
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    EXPECT_EQ(validate(autostart()), "");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

// An autostart entry kept elsewhere (a dotfiles folder) behind a link is
// replaced where it lies: the link stays and so do the file's permissions.
TEST_F(md_LinkTest, EntryBehindALinkIsWrittenThroughItWithItsPermissions)
{
    const QString kept = home.path("dotfiles/Tessaline.desktop");
    ASSERT_TRUE(QDir().mkpath(home.path("dotfiles")));
    ASSERT_TRUE(QDir().mkpath(home.path("config/autostart")));
    {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Desktop Entry]\nType=Application\nName=Old\nExec=old\n");
    }
    ASSERT_TRUE(
        QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(kept, autostart()));
    XdgShell shell(home.environment());
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(autostart()).symLinkTarget(), kept);
    EXPECT_EQ(execOf(kept), QStringList{"/opt/tessa/bin/tessa"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(md_LinkTest, EmptyLinkNameTakesTheExecutablesName)
{
    XdgShell shell(home.environment());
    md_Link::RegisterStartUp("", shell, boxes, kIcon);
    EXPECT_TRUE(QFile::exists(home.path("config/autostart/tessa.desktop")));
}

// A folder that even root cannot write to: no write permission, and where the
// file system allows it the immutable attribute too.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path)
    {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0)
            m_immutable = QProcess::execute("chattr", {"+i", path}) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            QProcess::execute("chattr", {"-i", m_path});
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool effective() const
    {
        QFile probe(m_path + "/probe");
        return !probe.open(QIODevice::WriteOnly);
    }

private:
    QString m_path;
    bool m_immutable = false;
};

TEST_F(md_LinkTest, ReadOnlyAutostartFolderIsToldAndTheFirstEntryStillDeleted)
{
    ReadOnlyFolder folder(home.path("config/autostart"));
    if (!folder.effective()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "cannot make a read-only folder here";
        GTEST_SKIP() << "cannot make a read-only folder here";
    }
    XdgShell shell(home.environment());
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    EXPECT_EQ(messages(), QStringList{kMoveFailed});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().style, 48);
    EXPECT_EQ(boxes.shown.first().title, "Tessa");
    EXPECT_FALSE(QFile::exists(programs()));
    EXPECT_FALSE(QFile::exists(autostart()));
}

TEST_F(md_LinkTest, EntryThatCannotBeMadeIsToldWithItsPathAndReason)
{
    home.write("data/applications", "a file where the folder belongs");
    XdgShell shell(home.environment());
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    ASSERT_EQ(boxes.shown.size(), 3) << messages().join('\n').toStdString();
    // The path and the system's own words for what went wrong.
    EXPECT_EQ(boxes.shown.at(0).text,
              QString::fromUtf8("スタートアップ用のエントリを作成できませんでした。\n") +
                  programs() + "\nNot a directory");
    EXPECT_EQ(boxes.shown.at(0).style, 64);
    EXPECT_EQ(messages().mid(1), (QStringList{kMoveFailed, kDeleteFailed}));
    EXPECT_FALSE(QFile::exists(autostart()));
}

// The entry is started as the desktop starts it: GLib reads the file, resolves
// the key's escapes and splits the command line, then runs the program. A
// program folder holding "=" and a settings folder holding a carriage return,
// a tab and a line feed reach the program as they are.
TEST_F(md_LinkTest, TheDesktopStartsTheProgramWithItsSettingsFolder)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    REQUIRE_TOOLS(
        {kValidator, python, QStringLiteral(TESSA_PYTHON_GI), QStringLiteral(TESSA_GI_TYPELIB)});
    const QString program = home.path("bin/x=y/tessa");
    // Stands in for the program: notes its arguments, each ended by a NUL.
    home.write("bin/x=y/tessa",
               "#!/bin/sh\nd=$(dirname \"$0\")\n"
               "printf '%s\\0' \"$@\" > \"$d/args.new\" && mv \"$d/args.new\" \"$d/args\"\n",
               true);
    const QString settings = home.path("set\rtings\tof\ntaro \"$x\"");
    XdgEnvironment env = home.environment();
    env.executable = program;
    env.tessaHome = settings;
    XdgShell shell(env);
    md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
    ASSERT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(validate(autostart()), "");

    QProcess launch;
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(python, {QStringLiteral(TESSA_LAUNCH_ENTRY), autostart()});
    ASSERT_TRUE(launch.waitForFinished(20000));
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAll().toStdString();
    const QString args = home.path("bin/x=y/args");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(args); }, 20000, 20))
        << "the program was not started";
    EXPECT_EQ(readAll(args), QFile::encodeName("--home=" + settings) + '\0');
}

// What no desktop entry can hold is refused before anything is written, and
// the steps after it say that there was nothing to move or delete.
TEST_F(md_LinkTest, ASettingsFolderTheEntryCannotHoldIsRefused)
{
    for (const char* folder : {"/home/taro/a\vb", "/home/taro/\x1b[1mbold"}) {
        SCOPED_TRACE(folder);
        boxes.shown.clear();
        XdgEnvironment env = home.environment();
        env.tessaHome = QString::fromUtf8(folder);
        XdgShell shell(env);
        md_Link::RegisterStartUp("Tessaline", shell, boxes, kIcon);
        ASSERT_EQ(boxes.shown.size(), 3) << messages().join('\n').toStdString();
        EXPECT_TRUE(boxes.shown.at(0).text.startsWith(
            QString::fromUtf8("スタートアップ用のエントリを作成できませんでした。\n") + programs() +
            "\n"));
        EXPECT_EQ(boxes.shown.at(0).style, 64);
        EXPECT_EQ(messages().mid(1), (QStringList{kMoveFailed, kDeleteFailed}));
        EXPECT_FALSE(QFile::exists(programs()));
        EXPECT_FALSE(QFile::exists(autostart()));
    }
}

} // namespace
