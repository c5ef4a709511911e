/*
 * Starts and ends the program's state. Main loads the options, shows the optional splash, creates
 * the service objects and finally the controller. ReleaseAll drops the services and saves the
 * options, at most once.
 */
#include "core/MdMain.h"

#include "accounting/c_Time.h"
#include "core/SettingsStore.h"
#include "platform/Clock.h"
#include "platform/UserInfo.h"

#include <QCoreApplication>

MdMain::MdMain(Platform p, const QString& appDir)
    : platform(p), Store(std::make_unique<SettingsStore>(p.profile, appDir, p.user.loginName(),
                                                         AppOptions.UserDEF))
{
}

MdMain::~MdMain() = default;

void MdMain::Main(const Windows& windows)
{
    AppOptionsLoad();
    const std::int64_t startMark = platform.clock.tickMs();
    // AppOptions.Splash, loaded just before, switches the splash off; without a showSplash
    // callback there is no splash either.
    const bool splash = !AppOptions.Splash && windows.showSplash;
    if (splash) {
        windows.showSplash();
        QCoreApplication::processEvents();
    }
    createServices();
    if (splash) {
        const std::int64_t elapsed = platform.clock.tickMs() - startMark;
        // The splash stays up for at least one second: services built in 300 ms leave 700 ms of
        // sleep.
        if (elapsed < 1000)
            platform.clock.sleepMs(static_cast<int>(1000 - elapsed));
        QCoreApplication::processEvents();
    }
    if (windows.createController)
        windows.createController();
}

void MdMain::createServices()
{
    Time = std::make_unique<c_Time>(*Store, platform.clock);
}

void MdMain::AppOptionsLoad() { AppOptions.load(*Store); }

void MdMain::AppOptionsSave() { AppOptions.save(*Store, platform.clock.now().toText()); }

void MdMain::ReleaseAll()
{
    // A second call would save the options again, so it returns here.
    if (m_released)
        return;
    m_released = true;
    Time.reset();
    AppOptionsSave();
}
