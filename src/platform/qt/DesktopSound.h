#pragma once

#include "platform/SoundService.h"

struct ca_context;

// The desktop's event sounds through libcanberra where it is present; the
// display's bell otherwise.
class DesktopSound final : public SoundService {
public:
    DesktopSound();
    ~DesktopSound() override;
    DesktopSound(const DesktopSound&) = delete;
    DesktopSound& operator=(const DesktopSound&) = delete;
    void play(int kind) override;

private:
    ca_context* m_ctx = nullptr;
};
