/*
 * Gathers one fake for each platform service, so that a test can script each one and inspect what
 * the code under test asked of it, and hands all of them over together as a Platform.
 */
#pragma once

#include "fakes/FakeClock.h"
#include "fakes/FakeDialUp.h"
#include "fakes/FakeInstanceChannel.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakeNotifications.h"
#include "fakes/FakeProfile.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeSockets.h"
#include "fakes/FakeSound.h"
#include "fakes/FakeTray.h"
#include "fakes/FakeUrlOpener.h"
#include "fakes/FakeUserInfo.h"
#include "platform/Platform.h"

// Every platform service as a fake the test can set and inspect.
struct FakePlatform {
    FakeClock clock;
    FakeMessageBox messageBox;
    FakeSound sound;
    FakeUserInfo user;
    FakeProfile profile;
    FakeDialUp dialUp;
    FakeTray tray;
    FakeSockets sockets;
    FakeInstanceChannel instance;
    FakeUrlOpener urls;
    FakeShell shell;
    FakeNotifications notifications;

    // Builds a Platform from all twelve fakes, listed in the order their fields are declared
    // above.
    Platform services()
    {
        return {clock, messageBox, sound,    user, profile, dialUp,
                tray,  sockets,    instance, urls, shell,   notifications};
    }
};
