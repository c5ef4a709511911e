/*
 * Builds the real services once, with the INI profiles in the environment's character set, and
 * lends them out by reference: a returned Platform is valid only while this object lives.
 */
#include "platform/SystemPlatform.h"

#include "platform/DesktopSound.h"
#include "platform/IniProfile.h"
#include "platform/PosixUserInfo.h"
#include "platform/QtMessageBox.h"
#include "platform/SystemClock.h"

SystemPlatform::SystemPlatform()
    : m_clock(std::make_unique<SystemClock>()), m_messageBox(std::make_unique<QtMessageBox>()),
      m_sound(std::make_unique<DesktopSound>()), m_user(std::make_unique<PosixUserInfo>()),
      m_profile(std::make_unique<IniProfile>(Codepage::fromEnvironment()))
{
}

SystemPlatform::~SystemPlatform() = default;

Platform SystemPlatform::services() const
{
    return {*m_clock, *m_messageBox, *m_sound, *m_user, *m_profile};
}
