/*
 * Holds each real service in a unique_ptr; copying is deleted because Platform records point into
 * these objects, and the destructor is defined in the source file, where the service types are
 * complete.
 */
#pragma once

#include "platform/Platform.h"

#include <memory>

// Owns the real platform services of a running program.
class SystemPlatform {
public:
    SystemPlatform();
    ~SystemPlatform();
    SystemPlatform(const SystemPlatform&) = delete;
    SystemPlatform& operator=(const SystemPlatform&) = delete;

    Platform services() const;

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<MessageBoxService> m_messageBox;
    std::unique_ptr<SoundService> m_sound;
    std::unique_ptr<UserInfo> m_user;
    std::unique_ptr<ProfileService> m_profile;
};
