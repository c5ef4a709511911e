/*
 * Stands in for the controller that a view talks to through ViewHost. Queries answer from public
 * fields that a test sets before building the view. Commands and setters append to record lists or
 * bump counters, which the test reads afterwards. Settings go through a real SettingsStore backed
 * by FakePlatform's in-memory profile, and iniText reads back what it wrote.
 */
#pragma once

#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"
#include "ui/Pictures.h"
#include "ui/ViewHost.h"

#include <QComboBox>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStringList>

// A controller for one view: answers from fields the test sets, records what
// the view asks of it, keeps the settings in an in-memory file.
class FakeViewHost final : public ViewHost {
public:
    // platform and userDef are declared before store, so they already exist when store is built
    // from them.
    FakeViewHost()
        : store(platform.profile, QStringLiteral("/app/"), QStringLiteral("user"), userDef)
    {
    }

    void showPopupMenu(const QPoint& globalPos) override { popupMenuAt.append(globalPos); }
    void ViewOpt() override { ++optionsOpened; }
    void FuncInTray() override { ++hiddenToTray; }
    void extendAlarm() override { ++alarmExtended; }
    void showEnumIP(QWidget* owner) override { enumIPOwners.append(owner); }

    int entryListIndex() const override { return listIndex; }
    QIcon currentIcon() const override { return Pictures::icon(iconId); }
    int currentIconId() const override { return iconId; }
    // The entry-list fill as the controller does it: an index that cannot be
    // selected selects the first entry.
    QString fillEntryCombo(QComboBox& list, int index, bool reportEmpty) override
    {
        // Recorded before anything else, so even a fill that reports an error shows up in fills.
        list.clear();
        fills.append({index, reportEmpty});
        if (entries.isEmpty() && reportEmpty)
            return QStringLiteral("DialUpEntry Error.");
        list.addItems(entries);
        // With two entries, index 1 selects Provider B, index 5 falls back to Provider A, and -1
        // leaves the selection as addItems left it. With no entries and reportEmpty the error text
        // is returned and the list stays empty; without reportEmpty an empty string comes back.
        if (index >= 0 && index < list.count())
            list.setCurrentIndex(index);
        else if (index != -1 && list.count() > 0)
            list.setCurrentIndex(0);
        return {};
    }

    QString cumulativeTimeText() const override { return cumulative; }
    QString providerTotalText() const override { return providerTotal; }
    QString telephoneTotalText() const override { return telephoneTotal; }

    bool wndPos() const override { return topMost; }
    bool placesWindows() const override { return placeable; }
    bool getIP() const override { return ip; }
    void setGetIP(bool on) override
    {
        // Each setter both changes the later answer and logs the call, so a test sees repeated or
        // redundant sets.
        ip = on;
        getIPSet.append(on);
    }
    bool chargesShowVolume() const override { return volume; }
    void setChargesShowVolume(bool on) override
    {
        volume = on;
        volumeSet.append(on);
    }
    DateTime now() const override { return platform.clock.now(); }
    SettingsStore& settings() override { return store; }

    QString iniText() const
    {
        // The bytes the store wrote to its current file, read back from the in-memory profile.
        return QString::fromUtf8(platform.profile.files.value(store.currentFile()));
    }

    // One fillEntryCombo call, kept in the order made.
    struct Fill {
        int index;
        bool reportEmpty;
    };

    FakePlatform platform;
    bool userDef = false;
    SettingsStore store;

    // Defaults give a view two entries with the first selected, a not-connected icon and sample
    // totals; tests change them before building the view.
    QStringList entries{QStringLiteral("Provider A"), QStringLiteral("Provider B")};
    int listIndex = 0;
    bool placeable = true;
    int iconId = Pictures::NotConnected;
    QString cumulative = QStringLiteral("0012:34:56");
    QString providerTotal = QStringLiteral("2500");
    QString telephoneTotal = QStringLiteral("1234");
    bool topMost = false;
    bool ip = false;
    bool volume = false;

    QList<QPoint> popupMenuAt;
    int optionsOpened = 0;
    int hiddenToTray = 0;
    int alarmExtended = 0;
    QList<QWidget*> enumIPOwners;
    QList<bool> getIPSet;
    QList<bool> volumeSet;
    QList<Fill> fills;
};
