/*
 * Starts the Qt application, builds the main module from the platform's services and the located
 * application directory, and routes each way the program can end through ReleaseAll so that
 * everything is saved. A termination signal and the end of the desktop session both call
 * ReleaseAll and then leave the event loop with code 0.
 */
#include "core/MdMain.h"
#include "platform/AppDirectory.h"
#include "platform/SystemPlatform.h"
#include "platform/TerminationWatcher.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessa"));
    QApplication::setApplicationVersion(QStringLiteral(TESSA_VERSION));
    // Without this the program would end when its last window closes; it keeps running with no
    // window shown.
    QApplication::setQuitOnLastWindowClosed(false);

    SystemPlatform system;
    MdMain mdMain(system.services(),
                  AppDirectory::locateFromEnvironment(QCoreApplication::applicationDirPath()));

    // The end of the desktop session or a termination signal ends the program
    // normally, with everything saved.
    auto shutdown = [&mdMain] {
        mdMain.ReleaseAll();
        QCoreApplication::exit(0);
    };
    TerminationWatcher watcher;
    QObject::connect(&watcher, &TerminationWatcher::terminationRequested, &app, shutdown);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { shutdown(); });
    // Covers quits that do not pass through shutdown.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] { mdMain.ReleaseAll(); });

    // Main runs before the event loop starts.
    mdMain.Main();
    return QApplication::exec();
}
