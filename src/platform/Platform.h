#pragma once

class Clock;
class MessageBoxService;
class SoundService;
class UserInfo;
class ProfileService;

// The platform services the program uses, chosen once at start-up: the real
// ones (SystemPlatform) or the fakes of the tests (FakePlatform). The owner of
// the services outlives every user of this record.
struct Platform {
    Clock& clock;
    MessageBoxService& messageBox;
    SoundService& sound;
    UserInfo& user;
    ProfileService& profile;
};
