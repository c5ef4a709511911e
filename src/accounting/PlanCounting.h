#pragma once

#include "accounting/PlanBook.h"
#include "accounting/PlanFigures.h"
#include "accounting/PlanMonth.h"
#include "accounting/RollingWindow.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class Clock;
class PlanDays;
class ProfileService;
class SettingsStore;
class c_Volume;

// Which plan the running connection draws from, and its bytes there: each
// tick's bytes (what c_Volume's count grew by since the tick before) go to
// the plan of the entry in use and to that plan's day. The first plan's
// month is c_Volume's own, which takes the connection only when its entry
// draws from the first plan; the later plans' months are PlanMonths here. An
// entry drawing from no plan is counted by c_Volume (for the record) and
// against no allowance.
class PlanCounting {
public:
    PlanCounting(PlanBook& book, c_Volume& volume, PlanDays& days, SettingsStore& store,
                 ProfileService& profile, Clock& clock, VolumeClosing::MsgBox msgBox);
    ~PlanCounting();
    PlanCounting(const PlanCounting&) = delete;
    PlanCounting& operator=(const PlanCounting&) = delete;

    // The book's plans changed: the later plans' months follow them.
    void bookChanged();

    // The connection of entry starts being counted (after c_Volume's start).
    void start(const QString& entry);
    // A tick while it is counted: the bytes read since the tick before.
    void tick(DateTime now);
    // Its end (after its last tick).
    void end();
    bool counting() const { return m_counting; }
    // The plan index the running connection draws from; kNoPlan also when none runs.
    int running() const { return m_counting ? m_running : PlanBook::kNoPlan; }

    // The bytes of plan index's present month (or prepaid span) and its start.
    std::uint64_t used(int index) const;
    DateTime since(int index) const;
    // What plan index makes of its bytes at a moment: the one reading the
    // view, the tip and the status all show.
    struct Reading {
        std::uint64_t used = 0;
        PlanFigures figures;
        RollingWindow window;
    };
    Reading reading(int index, DateTime now) const;
    // The month of a later plan (index 1 or more), or nothing.
    PlanMonth* month(int index);

    // The closing check of the later plans; true when one of them closed.
    // record: the monthly history is kept.
    bool close(bool record);
    // The later plans' months into the settings, the days into their file.
    void save();

private:
    PlanBook& m_book;
    c_Volume& m_volume;
    PlanDays& m_days;
    SettingsStore& m_store;
    ProfileService& m_profile;
    Clock& m_clock;
    VolumeClosing::MsgBox m_msgBox;
    // The months of m_book.plans[1...], in the book's order.
    std::vector<std::unique_ptr<PlanMonth>> m_months;
    bool m_counting = false;
    QString m_entry;
    int m_running = PlanBook::kNoPlan;
    std::uint64_t m_seenReceived = 0; // c_Volume's count at the last tick
    std::uint64_t m_seenSent = 0;
};
