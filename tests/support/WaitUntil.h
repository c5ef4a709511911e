#pragma once

#include <QElapsedTimer>
#include <QThread>

// Polls a condition until it holds or the deadline passes; the condition's
// last answer. It is asked at least once, also with no time at all.
template <class Condition> bool waitUntil(Condition condition, int timeoutMs, int pollMs = 50)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() >= timeoutMs)
            return condition();
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}
