/*
 * Bundles one fake of each platform service: a test presets the fields it needs, hands services()
 * to the code under test, and afterwards reads back what the fakes recorded, such as the profile's
 * writes and flushes.
 */
#pragma once

#include "platform/Platform.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialUp.h"
#include "platform/fake/FakeInstanceChannel.h"
#include "platform/fake/FakeMessageBox.h"
#include "platform/fake/FakeProfile.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSockets.h"
#include "platform/fake/FakeSound.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/FakeUserInfo.h"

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

    Platform services()
    {
        return {clock, messageBox, sound,    user, profile, dialUp,
                tray,  sockets,    instance, urls, shell};
    }
};
