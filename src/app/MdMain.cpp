/*
 * Starts the program: Main clears stale temporaries, loads the options, checks that the settings
 * file can be saved, shows the splash while createServices builds the accounting, plan, line and
 * shell objects, then creates the controller and queues any settings warning. createServices
 * builds each object after those it takes by reference, so the order of its lines matters.
 */
#include "app/MdMain.h"

#include "accounting/InfoPopups.h"
#include "accounting/PlanAlarms.h"
#include "accounting/PlanCounting.h"
#include "accounting/PlanDays.h"
#include "accounting/PlanStore.h"
#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Time.h"
#include "accounting/c_VolAlarm.h"
#include "accounting/c_Volume.h"
#include "core/MessageRoutines.h"
#include "core/SettingsStore.h"
#include "log/c_Log.h"
#include "monitor/Md_Tsl.h"
#include "monitor/NtfyIcon.h"
#include "monitor/Ras_.h"
#include "net/ip_.h"
#include "platform/Clock.h"
#include "platform/DialUpService.h"
#include "platform/MessageBoxService.h"
#include "platform/ProfileService.h"
#include "platform/ShellService.h"
#include "platform/UserInfo.h"
#include "shell/c_ShellExec.h"
#include "ui/Pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

MdMain::MdMain(Platform p, const QString& appDir, std::unique_ptr<InfoPopups> popups)
    : Services(p, appDir, std::move(popups))
{
}

void MdMain::Main(const Windows& windows)
{
    Store->removeStaleTemporaries();
    platform.profile.removeStaleTemporaries(Store->GetAppDir() + QStringLiteral("MnLog.ini"));
    AppOptionsLoad();
    platform.dialUp.setMeteredChoice(AppOptions.meteredChoice());
    CheckSettingsFile();
    const std::int64_t startMark = platform.clock.tickMs();
    // The Splash option set means no splash; the windows must also supply a splash callback.
    const bool splash = !AppOptions.Splash && windows.showSplash;
    if (splash) {
        windows.showSplash();
        QCoreApplication::processEvents();
    }
    createServices();
    if (splash) {
        const std::int64_t elapsed = platform.clock.tickMs() - startMark;
        // The splash stays up at least a second in all: with services built in 300 ms, the thread
        // sleeps the remaining 700 ms.
        if (elapsed < 1000)
            platform.clock.sleepMs(static_cast<int>(1000 - elapsed));
        QCoreApplication::processEvents();
    }
    if (windows.createController)
        windows.createController();
    // Only now, so that a box waiting for a person holds up neither the
    // controller nor the watching it starts.
    if (!m_settingsProblem.isEmpty()) {
        // A zero-delay single shot shows the box once the event loop runs, with the text copied
        // into the lambda.
        QTimer::singleShot(0, &m_events, [this, text = m_settingsProblem] {
            vx3defmd::ApiMsgBox(MessageBoxes, text, MessageBoxService::Exclamation);
        });
    }
}

void MdMain::createServices()
{
    Time = std::make_unique<c_Time>(*Store, platform.clock);
    CostTEL = std::make_unique<c_CostTEL>(*Store, platform.clock, BandPopups);
    CostPRB = std::make_unique<c_CostPRB>(*Store, platform.clock, BandPopups);
    // Each alarm's disconnect lambda reads Ras only when called, so Ras can be created after the
    // alarms; it has to exist before any alarm fires.
    ConnTimeClose =
        std::make_unique<c_ConnTimeClose>(*Store, platform.clock, *CostTEL, AlarmPopups,
                                          [this] { Md_Tsl::DisconnectAll(*Ras, CurView, false); });
    CostVOL = std::make_unique<c_CostVOL>(*Store);
    // The volume alarm keeps a pointer to the plan book from here, while Plans->load fills that
    // book only below.
    VolAlarm = std::make_unique<c_VolAlarm>(
        *CostVOL, *CostTEL, VolumePopups, [this] { Md_Tsl::DisconnectAll(*Ras, CurView, false); },
        &plans());
    Log = std::make_unique<c_Log>(*Store, AppOptions, platform.clock, platform.profile,
                                  platform.profile.textCodepage(),
                                  c_Log::Totals{*Time, *CostTEL, *CostPRB}, boxReporter());
    Volume = std::make_unique<c_Volume>(*Store, AppOptions, platform.clock, platform.profile,
                                        boxReporter());
    // PlanStore takes the already loaded CostVOL and Volume, and PlanCounting and PlanAlarms take
    // the loaded book and PlanDays, so these lines keep this order.
    Plans = std::make_unique<PlanStore>(*Store, *CostVOL, *Volume);
    plans() = Plans->load();
    Days = std::make_unique<PlanDays>(Store->GetAppDir() + QStringLiteral("PlanDays.csv"));
    Days->load(platform.clock.now());
    PlanCount = std::make_unique<PlanCounting>(plans(), *Volume, *Days, *Store, platform.profile,
                                               platform.clock, boxReporter());
    PlanWatch =
        std::make_unique<PlanAlarms>(plans(), *PlanCount, *Days, *CostTEL, VolumePopups,
                                     [this] { Md_Tsl::DisconnectAll(*Ras, CurView, false); });
    Ras = std::make_unique<Ras_>(platform.dialUp, platform.clock);
    Ntfy = std::make_unique<NtfyIcon>(platform.tray, &Pictures::icon);
    Ip = std::make_unique<ip_>(platform.sockets, MessageBoxes);
    ShellExec = std::make_unique<c_ShellExec>(*Store, platform.shell, platform.urls, MessageBoxes);
}

bool MdMain::CheckSettingsFile()
{
    const auto problem = Store->saveProblem();
    if (!problem)
        return true;
    const QString file = Store->currentFile();
    // The problem goes to stderr at once and to a box only later from Main; false tells the caller
    // that the settings file cannot be saved.
    std::fprintf(stderr, "tessa: the settings cannot be saved to %s: %s\n",
                 QFile::encodeName(file).constData(), problem->toLocal8Bit().constData());
    m_settingsProblem = QStringLiteral("設定ファイルに保存できません。\r\n") + file +
                        QStringLiteral("\r\n") + *problem +
                        QStringLiteral("\r\n\r\n設定と積算値は終了時に保存されません。"
                                       "ファイルはそのまま残します。");
    return false;
}
