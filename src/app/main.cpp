#include "accounting/PlanStore.h"
#include "app/HistorySource.h"
#include "app/MdMain.h"
#include "core/CommandLine.h"
#include "core/MessageRoutines.h"
#include "history/HistoryCommand.h"
#include "monitor/AfxSys.h"
#include "monitor/Md_Tsl.h"
#include "monitor/Ras_.h"
#include "platform/DialUpService.h"
#include "platform/DisplayChoice.h"
#include "platform/MessageBoxService.h"
#include "platform/dialup/DialUpFactory.h"
#include "platform/dialup/DialUpScript.h"
#include "platform/files/AppDirectory.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/system/LocalInstanceChannel.h"
#include "platform/system/SystemClock.h"
#include "platform/system/SystemPlatform.h"
#include "platform/system/TerminationWatcher.h"
#include "shell/md_Link.h"
#include "ui/HistoryWindow.h"
#include "ui/InfoDialogPopups.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/Pictures.h"
#include "ui/frmAbout.h"
#include "ui/frmDataBought.h"
#include "ui/frmEMain.h"
#include "ui/frmEnumIP.h"
#include "ui/frmNMain.h"
#include "ui/frmOptions.h"
#include "ui/frmSplash.h"
#include "ui/vx3defmd.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QSessionManager>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

AfxSys::Windows controllerWindows(MdMain& md, FileChooserService& files)
{
    AfxSys::Windows w;
    w.createView = [](bool easy, ViewHost& host) -> std::unique_ptr<ViewForm> {
        if (easy)
            return std::make_unique<frmEMain>(host);
        return std::make_unique<frmNMain>(host);
    };
    // Once each, as the controller wants them: a call while the window is
    // open brings it forward.
    w.showVersion = [&md, open = QPointer<frmAbout>()](QWidget* owner) mutable {
        if (vx3defmd::BringForward(open))
            return;
        frmAbout about(
            md.platform.urls, md.platform.clock,
            [&md](bool tag) { Md_Tsl::SetViewTag(md.CurView, tag); },
            QCoreApplication::applicationDirPath(), owner);
        open = &about;
        about.exec();
    };
    // Owned by nobody: a view switched while it is open must not take it along.
    w.showOptions = [&md, &files, open = QPointer<frmOptions>()](QWidget*) mutable {
        if (vx3defmd::BringForward(open))
            return;
        OptionsContext context = md.optionsContext(
            files, [&md](bool on) { Md_Tsl::SetViewTag(md.CurView, on); },
            [&md](const QString& link) {
                md_Link::RegisterStartUp(link, md.platform.shell, md.MessageBoxes,
                                         Pictures::iconPng(Pictures::NotConnected, 64));
            });
        frmOptions dialog(context);
        open = &dialog;
        dialog.exec();
    };
    w.showEnumIP = [&md, open = QPointer<frmEnumIP>()](QWidget* owner) mutable {
        frmEnumIP::showFor(open, owner, md.platform.sockets, md.MessageBoxes);
    };
    // Owned by nobody; it reads the files when it opens and deletes itself when closed.
    w.showHistory = [&md, &files] {
        const frmHistory::Context context{[&md] { return HistorySource::live(md); }, files};
        if (const auto problem =
                HistoryWindow::show(context, QCoreApplication::applicationDirPath()))
            vx3defmd::ApiMsgBox(md.MessageBoxes,
                                QStringLiteral("履歴を表示できません。\r\n") + *problem,
                                MessageBoxService::Stop);
    };
    // The data bought of the plan of the entry in use (the first plan's
    // when none is), kept at once.
    w.showBought = [&md, open = QPointer<frmDataBought>()]() mutable {
        if (vx3defmd::BringForward(open))
            return;
        const OptionsBuild build;
        const int plan = std::max(0, md.plans().planOf(md.Ras->Entry()));
        frmDataBought window(md.plans(), plan, build);
        open = &window;
        if (window.exec() == QDialog::Accepted) {
            md.Plans->apply(md.plans());
            md.plansChanged();
        }
    };
    w.icon = &Pictures::icon;
    return w;
}

// The line the command line or TESSA_DIALUP names, with its script read once
// to see that it can be: done before the display is opened, so that a wrong
// word or a missing script is the same usage error with a display or without.
struct LineChoice {
    std::optional<DialUpChoice> choice; // nothing: the default line
    QString error;                      // not empty: the line cannot be made
};

LineChoice chooseLine(const std::optional<DialUpChoice>& fromCommandLine)
{
    LineChoice line{fromCommandLine, {}};
    const QString word = qEnvironmentVariable("TESSA_DIALUP");
    if (!line.choice && !word.isEmpty()) {
        line.choice = DialUpChoice::parse(word, QStringLiteral("TESSA_DIALUP"), line.error);
        if (!line.choice)
            return line;
    }
    if (line.choice && line.choice->kind == DialUpChoice::Kind::Sim)
        DialUpScript::load(line.choice->scriptPath, line.error);
    return line;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the display, the settings or the single-instance lock: --help and
    // --version work anywhere, and a usage error leaves nothing behind.
    const CommandLine::Outcome command = CommandLine::parse(CommandLine::fromArgv(argc, argv));
    // --home is TESSA_HOME by another way: everything that reads the one reads the other.
    if (!command.home.isEmpty())
        qputenv("TESSA_HOME", QFile::encodeName(command.home));
    if (command.action == CommandLine::Action::History ||
        command.action == CommandLine::Action::Status) {
        // Answers for scripts: no display, no lock, nothing written.
        QCoreApplication app(argc, argv);
        LocalInstanceChannel channel{QString()};
        if (command.action == CommandLine::Action::Status)
            return HistoryCommand::status(command.format == CommandLine::Format::Json, channel);
        return HistoryCommand::history(
            command.format, command.connections,
            AppDirectory::locateFromEnvironment(QCoreApplication::applicationDirPath(), false),
            channel, command.plan);
    }
    if (command.action != CommandLine::Action::Run)
        return CommandLine::finish(command);
    const LineChoice lineChoice = chooseLine(command.dialUp);
    if (!lineChoice.error.isEmpty())
        return CommandLine::usageError(lineChoice.error);

    const QByteArray qpa =
        DisplayChoice::platformFor(DisplayChoice::fromEnvironment(command.platformOption));
    if (!qpa.isEmpty())
        qputenv("QT_QPA_PLATFORM", qpa);
    QApplication app(argc, argv);
    const bool placesWindows = DisplayChoice::placesWindows(QGuiApplication::platformName());
    if (!placesWindows)
        std::fputs("tessa: on Wayland the compositor places the windows: the views open where it "
                   "puts them, \"常に手前\" (always on top) has no effect and the saved "
                   "positions are kept as they are. With an X display (XWayland) as well, "
                   "tessa runs on X and places them.\n",
                   stderr);
    QApplication::setApplicationName(QStringLiteral("Tessa"));
    QApplication::setApplicationVersion(QStringLiteral(TESSA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessa"));
    QApplication::setQuitOnLastWindowClosed(false);

    auto clock = std::make_unique<SystemClock>();
    DialUpFactory::Result line = DialUpFactory::fromEnvironment(lineChoice.choice, *clock);
    if (!line.service)
        return CommandLine::usageError(line.error);
    const QString appDir =
        AppDirectory::locateFromEnvironment(QCoreApplication::applicationDirPath());
    SystemPlatform system(std::move(clock), std::move(line.service), appDir);
    const Platform platform = system.services();
    MdMain md(platform, appDir, std::make_unique<InfoDialogPopups>(platform.sound));
    md.PlacesWindows = placesWindows;

    QtFileChooser files;
    std::unique_ptr<AfxSys> controller;
    MdMain::Windows windows;
    QPointer<frmSplash> splash; // deletes itself when it closes; else at the end
    windows.showSplash = [&md, &splash] {
        splash = new frmSplash(md.AppOptions);
        splash->setAttribute(Qt::WA_DeleteOnClose);
        splash->show();
    };
    windows.createController = [&] {
        controller = std::make_unique<AfxSys>(md, platform.instance, controllerWindows(md, files));
        if (!controller->Form_Initialize())
            std::_Exit(0); // a second start: the first instance has been told; nothing is saved
        QObject::connect(controller.get(), &AfxSys::finished, &app,
                         [] { QCoreApplication::exit(0); });
        controller->Form_Load();
    };

    // The end of the desktop session or a termination signal: the system is
    // shutting down. Every event loop is left first, so nothing is released
    // under a message box that is still open; then the controller ends without
    // asking anything (nobody can answer), leaving the line up.
    bool ending = false; // also set when the request comes before the event loop runs
    auto end = [&ending] {
        ending = true;
        QCoreApplication::exit(0);
    };
    TerminationWatcher watcher;
    QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &app, end);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [end](QSessionManager&) { end(); });

    md.Main(windows);
    const int code = ending ? 0 : QApplication::exec();
    if (controller)
        controller->QueryUnload(AfxSys::CloseReason::SystemShutdown);
    md.ReleaseAll();
    delete splash; // still up when the program was ended early
    return code;
}
