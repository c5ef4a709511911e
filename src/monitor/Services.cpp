/*
 * Owns the program's options record, settings store, pop-up helpers and service objects, and
 * offers helpers built over them. Members are initialized in declaration order, so AppOptions
 * exists before Store reads UserDEF, and Popups exists before the three NoticePopups bind to it.
 * The service pointers start empty and are filled from outside. optionsContext dereferences them,
 * so every one must be created before it is called.
 */
#include "monitor/Services.h"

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
#include "monitor/NtfyIcon.h"
#include "monitor/Ras_.h"
#include "net/ip_.h"
#include "platform/Clock.h"
#include "platform/UserInfo.h"
#include "shell/c_ShellExec.h"
#include "ui/OptionsContext.h"

Services::Services(Platform p, const QString& appDir, std::unique_ptr<InfoPopups> popups)
    : platform(p), Store(std::make_unique<SettingsStore>(p.profile, appDir, p.user.loginName(),
                                                         AppOptions.UserDEF)),
      Popups(std::move(popups)), AlarmPopups(*Popups, Notices, NoticeKind::Alarm),
      VolumePopups(*Popups, Notices, NoticeKind::Volume, [this] { return allowanceUsedUp(); }),
      BandPopups(*Popups, Notices, NoticeKind::Band)
{
}

Services::~Services() = default;

void Services::AppOptionsLoad()
{
    AppOptions.load(*Store);
}

void Services::AppOptionsSave()
{
    AppOptions.save(*Store, platform.clock.now().toText());
}

void Services::ReleaseAll()
{
    if (m_released)
        return;
    m_released = true;
    // The guard spans every release and the options save, so all sections are written in one save
    // when the function returns.
    SettingsStore::OneSave save(*Store);
    // Plans goes before CostVOL and Volume, which it was made with, so neither is gone while it is
    // released.
    Plans.reset();
    Time.reset();
    CostTEL.reset();
    CostPRB.reset();
    ConnTimeClose.reset();
    VolAlarm.reset();
    CostVOL.reset();
    Log.reset();
    PlanWatch.reset();
    PlanCount.reset();
    Days.reset();
    Volume.reset();
    Ntfy.reset();
    Ras.reset();
    Ip.reset();
    ShellExec.reset();
    AppOptionsSave();
    CurView = nullptr;
}

std::function<int(const QString& text, int style)> Services::boxReporter()
{
    // The function captures this, so it must not be called after Services is destroyed.
    return [this](const QString& text, int style) {
        return vx3defmd::ApiReport(MessageBoxes, Notices, text, style);
    };
}

void Services::plansChanged()
{
    // Does nothing until both objects exist, or after ReleaseAll has reset them.
    if (!PlanCount || !PlanWatch)
        return;
    PlanCount->bookChanged();
    PlanWatch->bookChanged();
}

bool Services::allowanceUsedUp() const
{
    if (!CostVOL || !Volume)
        return false;
    const std::int64_t allowance = CostVOL->AllowanceBytes();
    // A zero or negative allowance never counts as used up. Example: an allowance of 1000 bytes
    // with 1000 bytes used this month gives true.
    return allowance > 0 && Volume->MonthBytes() >= static_cast<std::uint64_t>(allowance);
}

OptionsContext
Services::optionsContext(FileChooserService& files, std::function<void(bool open)> setViewTag,
                         std::function<void(const QString& linkName)> registerStartUp)
{
    return OptionsContext{AppOptions,
                          *Store,
                          MessageBoxes,
                          platform.sound,
                          *Time,
                          *CostTEL,
                          *CostPRB,
                          *ConnTimeClose,
                          *CostVOL,
                          *Log,
                          *Volume,
                          *ShellExec,
                          files,
                          [this] { return IsConnect; },
                          std::move(setViewTag),
                          std::move(registerStartUp),
                          platform.dialUp,
                          m_plans,
                          *Plans,
                          [this] { plansChanged(); }};
}
