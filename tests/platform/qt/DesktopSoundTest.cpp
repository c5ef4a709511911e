#include "platform/qt/DesktopSound.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool soundLibraryLoaded()
{
    void* handle = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

} // namespace

// The sound library and its decoders cost every start a few milliseconds, so
// they come with the first sound; without a sound server the bell answers.
TEST(DesktopSound, TheSoundLibraryComesWithTheFirstSoundOnly)
{
    EXPECT_FALSE(soundLibraryLoaded()) << "loaded before any sound";
    DesktopSound sound;
    EXPECT_FALSE(soundLibraryLoaded());
    sound.play(SoundService::Warning);
    sound.play(SoundService::Information);
#ifdef TESSA_HAVE_CANBERRA
    EXPECT_TRUE(soundLibraryLoaded());
#endif
}
