#pragma once

#include "accounting/PlanBook.h"
#include "accounting/PlanFigures.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class InfoPopups;
class PlanCounting;
class PlanDays;
class c_CostTEL;
class c_VolAlarm;

// The plans' alarms besides the first plan's volume alarm: each later plan's
// own volume alarm (c_VolAlarm on the plan's allowance in effect, with its
// thresholds, action and night rule), and for every plan the thresholds of
// its rolling limit, each new price step reached with what the next costs,
// a prepaid plan's end kPrepaidWarnDays days ahead, and a connection counted
// after that end. A plan whose bytes and day are those of the last check is
// not looked at again.
class PlanAlarms {
public:
    static constexpr std::int32_t kPrepaidWarnDays = 3;
    static constexpr int kNoticeSeconds = 5;

    PlanAlarms(PlanBook& book, PlanCounting& counting, const PlanDays& days, c_CostTEL& tel,
               InfoPopups& popups, std::function<void()> disconnectAll);
    ~PlanAlarms();
    PlanAlarms(const PlanAlarms&) = delete;
    PlanAlarms& operator=(const PlanAlarms&) = delete;

    // The book's plans changed: each plan is watched afresh.
    void bookChanged();
    // One tick; connected: a line is up.
    void check(DateTime now, bool connected);

    static QString rollingText(const Plan& plan, std::int32_t percent);
    static QString stepText(const Plan& plan, const PlanFigures& figures);
    static QString prepaidEndText(const Plan& plan, const PlanFigures& figures);
    static QString outsideText(const Plan& plan);

private:
    class LaterPlan;
    struct Watch;
    void look(std::size_t index, Watch& watch, DateTime now);
    void notice(const QString& text);

    PlanBook& m_book;
    PlanCounting& m_counting;
    const PlanDays& m_days;
    c_CostTEL& m_tel;
    InfoPopups& m_popups;
    std::function<void()> m_disconnectAll;
    std::vector<std::unique_ptr<Watch>> m_watches; // one per plan, in the book's order
};
