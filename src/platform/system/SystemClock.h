#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

class SystemClock final : public Clock {
public:
    SystemClock();
    DateTime now() const override;
    std::int64_t tickMs() const override;
    void sleepMs(int ms) override;

private:
    QElapsedTimer m_timer;
};
