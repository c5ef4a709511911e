#pragma once

#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"
#include "support/FakeInfoPopups.h"

#include <QStringList>
#include <ostream>

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// What the accounting objects are built with in tests: a fake clock on a
// Monday in January, an in-memory settings file and recorded pop-ups. Polls
// come every half second, as the controller's timer gives them.
struct AccountingEnv {
    FakeClock clock{DateTime::fromCivil(2026, 1, 5)};
    FakeProfile profile;
    bool userDef = false;
    SettingsStore store{profile, QStringLiteral("/opt/tessa"), QStringLiteral("taro"), userDef};
    FakeInfoPopups popups{clock};

    static DateTime at(int h, int m, int s = 0, int dayOffset = 0)
    {
        return DateTime::fromCivil(2026, 1, 5 + dayOffset, h, m, s);
    }
    void setTime(int h, int m, int s = 0) { clock.set(at(h, m, s)); }
    void poll() { clock.advanceMs(500); }
    void put(const QString& section, const QString& key, const QString& value)
    {
        store.PutIniString(section, key, value);
        profile.log.clear();
    }
    QString stored(const QString& section, const QString& key) const
    {
        return store.GetIniString(section, key, QStringLiteral("<missing>"));
    }
};
