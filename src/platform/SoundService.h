#pragma once

// System sounds by their classic numbers: 48 warning, 64 information.
class SoundService {
public:
    enum Kind { Warning = 48, Information = 64 };
    virtual ~SoundService() = default;
    virtual void play(int kind) = 0;
};
