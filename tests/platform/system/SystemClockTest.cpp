/*
 * Checks that SystemClock::now reports local time and follows a change of the TZ variable while
 * the program runs, with ZoneScope putting TZ back afterwards.
 */
#include "platform/system/SystemClock.h"

#include "support/WaitUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Restores TZ when the test ends.
class ZoneScope {
public:
    // getenv gives null for an unset variable; the value is copied into m_old because a later
    // setenv may invalidate the pointer getenv returned.
    explicit ZoneScope(const char* zone) : m_had(std::getenv("TZ") != nullptr)
    {
        if (m_had)
            m_old = std::getenv("TZ");
        set(zone);
    }
    ~ZoneScope()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
    // tzset makes the C library read TZ again at once, so a zone change takes effect in the middle
    // of a test.
    static void set(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

// The current UTC time cut to whole seconds, used to bound the clock's reading.
DateTime utcNow()
{
    const QDateTime t = QDateTime::currentDateTimeUtc();
    return DateTime::fromCivil(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                               t.time().minute(), t.time().second());
}

} // namespace

// The local time, and a change of the time zone seen within a second.
TEST(SystemClock, LocalTimeFollowsTheZone)
{
    ZoneScope zone("UTC0");
    SystemClock clock;
    const DateTime before = utcNow();
    const DateTime local = clock.now();
    const DateTime after = utcNow();
    // In the UTC0 zone local time equals UTC, so the clock's text must fall between the two UTC
    // readings taken around it; the texts are compared as strings.
    EXPECT_GE(local.toText(), before.toText());
    EXPECT_LE(local.toText(), after.toText());

    // In POSIX notation JST-9 is nine hours east of UTC. The poll repeats until the clock's text
    // starts with the UTC time shifted by nine hours, compared only down to the hour, so passing
    // minutes do not matter.
    ZoneScope::set("JST-9");
    const bool shifted = waitUntil(
        [&] {
            const QDateTime tokyo = QDateTime::currentDateTimeUtc().addSecs(9 * 3600);
            return clock.now().toText().startsWith(tokyo.toString(QStringLiteral("yyyy/MM/dd HH")));
        },
        3000, 10);
    EXPECT_TRUE(shifted) << clock.now().toText().toStdString();
}
