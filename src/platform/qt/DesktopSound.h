#pragma once

#include "platform/SoundService.h"

struct ca_context;

// The desktop's event sounds through libcanberra where it is present; the
// display's bell otherwise. The library is loaded at the first sound, not at
// start: it brings its decoders along, and most runs never sound.
class DesktopSound final : public SoundService {
public:
    DesktopSound() = default;
    ~DesktopSound() override;
    DesktopSound(const DesktopSound&) = delete;
    DesktopSound& operator=(const DesktopSound&) = delete;
    void play(int kind) override;

private:
    // Loads the library and makes a context once; false when there is none.
    bool ready();

    bool m_tried = false;
    ca_context* m_ctx = nullptr;
    int (*m_play)(ca_context*, unsigned, ...) = nullptr;
    int (*m_destroy)(ca_context*) = nullptr;
};
