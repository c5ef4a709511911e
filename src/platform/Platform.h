#pragma once

class Clock;
class DialUpService;
class InstanceChannel;
class MessageBoxService;
class NotificationService;
class ProfileService;
class ShellService;
class SocketService;
class SoundService;
class TrayService;
class UrlOpener;
class UserInfo;

// The platform services the program uses, chosen once at start-up: the real
// ones (SystemPlatform) or the fakes of the tests (FakePlatform). The owner of
// the services outlives every user of this record.
struct Platform {
    Clock& clock;
    MessageBoxService& messageBox;
    SoundService& sound;
    UserInfo& user;
    ProfileService& profile;
    DialUpService& dialUp;
    TrayService& tray;
    SocketService& sockets;
    InstanceChannel& instance;
    UrlOpener& urls;
    ShellService& shell;
    NotificationService& notifications;
};
