#pragma once

#include "platform/Platform.h"

#include <QString>
#include <memory>

// Owns the real platform services of a running program.
class SystemPlatform {
public:
    // The dial-up service is chosen from the command line before anything starts;
    // settingsFolder is the folder one instance at a time may use.
    SystemPlatform(std::unique_ptr<Clock> clock, std::unique_ptr<DialUpService> dialUp,
                   const QString& settingsFolder);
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
    std::unique_ptr<DialUpService> m_dialUp;
    std::unique_ptr<TrayService> m_tray;
    std::unique_ptr<SocketService> m_sockets;
    std::unique_ptr<InstanceChannel> m_instance;
    std::unique_ptr<UrlOpener> m_urls;
    std::unique_ptr<ShellService> m_shell;
    std::unique_ptr<NotificationService> m_notifications;
};
