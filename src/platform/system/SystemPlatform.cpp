/*
 * Builds and owns the concrete services behind a Platform. The clock and dial-up service come from
 * the caller; the rest are made here. The profile gets a codepage taken from the environment and
 * the settings folder, and the shell gets the process's XDG variables. services() hands out
 * references into these owned objects, so a returned Platform must not outlive its SystemPlatform.
 */
#include "platform/system/SystemPlatform.h"

#include "platform/DialUpService.h"
#include "platform/ini/IniProfile.h"
#include "platform/notify/FreedesktopNotifications.h"
#include "platform/qt/DesktopSound.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/system/DesktopTray.h"
#include "platform/system/LocalInstanceChannel.h"
#include "platform/system/PosixSockets.h"
#include "platform/system/PosixUserInfo.h"
#include "platform/system/SystemClock.h"
#include "platform/xdg/XdgShell.h"

SystemPlatform::SystemPlatform(std::unique_ptr<Clock> clock, std::unique_ptr<DialUpService> dialUp,
                               const QString& settingsFolder)
    : m_clock(std::move(clock)), m_messageBox(std::make_unique<QtMessageBox>()),
      m_sound(std::make_unique<DesktopSound>()), m_user(std::make_unique<PosixUserInfo>()),
      m_profile(std::make_unique<IniProfile>(Codepage::fromEnvironment(settingsFolder))),
      m_dialUp(std::move(dialUp)), m_tray(std::make_unique<DesktopTray>()),
      m_sockets(std::make_unique<PosixSockets>()),
      m_instance(std::make_unique<LocalInstanceChannel>(settingsFolder)),
      m_urls(std::make_unique<DesktopUrlOpener>()),
      m_shell(std::make_unique<XdgShell>(XdgEnvironment::fromProcess())),
      m_notifications(std::make_unique<FreedesktopNotifications>())
{
}

// Defined here, where every service type is complete, so each unique_ptr can delete its object.
SystemPlatform::~SystemPlatform() = default;

Platform SystemPlatform::services() const
{
    // Each pointer is dereferenced, so the clock and dial-up service handed to the constructor
    // must not be null.
    return {*m_clock, *m_messageBox, *m_sound,    *m_user, *m_profile, *m_dialUp,
            *m_tray,  *m_sockets,    *m_instance, *m_urls, *m_shell,   *m_notifications};
}
