/*
 * Records each sound kind played, in order, instead of playing it.
 */
#pragma once

#include "platform/SoundService.h"

#include <QList>

class FakeSound final : public SoundService {
public:
    void play(int kind) override { played.append(kind); }
    QList<int> played;
};
