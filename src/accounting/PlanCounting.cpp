/*
 * Splits the running connection's bytes among the plans. start takes c_Volume's received and sent
 * sums as a base. Each tick turns their growth into a delta credited to a later plan's PlanMonth
 * and to the plan's day in PlanDays, and end clears the run. The first plan is counted by c_Volume
 * itself, which set_NowInMonth switches on only when the entry draws from it. Later plans' months
 * sit in m_months in book order, shifted by one; bookChanged rebuilds them and the destructor
 * saves them.
 */
#include "accounting/PlanCounting.h"

#include "accounting/PlanDays.h"
#include "accounting/VolumeCounter.h"
#include "accounting/c_Volume.h"
#include "core/SettingsStore.h"

#include <algorithm>

PlanCounting::PlanCounting(PlanBook& book, c_Volume& volume, PlanDays& days, SettingsStore& store,
                           ProfileService& profile, Clock& clock, VolumeClosing::MsgBox msgBox)
    : m_book(book), m_volume(volume), m_days(days), m_store(store), m_profile(profile),
      m_clock(clock), m_msgBox(std::move(msgBox))
{
    bookChanged();
}

PlanCounting::~PlanCounting()
{
    // Saving on destruction keeps counted bytes even when no save came before exit.
    save();
}

void PlanCounting::bookChanged()
{
    // A plan kept keeps its month as counted; a new one reads its section.
    std::vector<std::unique_ptr<PlanMonth>> months;
    for (std::size_t i = 1; i < m_book.plans.size(); ++i) {
        const Plan& plan = m_book.plans[i];
        // A month is matched by plan id, not position, so a plan that moved up after a removal
        // keeps its month.
        const auto kept = std::find_if(m_months.begin(), m_months.end(), [&plan](const auto& m) {
            return m && m->planId() == plan.id;
        });
        if (kept != m_months.end()) {
            // The moved-from slot becomes null, so the loop below skips it and forgets only the
            // months of plans no longer in the book.
            months.push_back(std::move(*kept));
            continue;
        }
        months.push_back(
            std::make_unique<PlanMonth>(m_store, m_profile, m_clock, m_msgBox, plan.id));
        months.back()->load(plan);
    }
    // A removed plan's month and days go with it: a plan added later under
    // its number starts from nothing.
    for (auto& gone : m_months) {
        if (!gone)
            continue;
        gone->forget();
        m_days.forget(gone->planId());
    }
    m_months = std::move(months);
    // The page is locked while connected; should the book change anyway, the
    // running connection's later bytes go where its entry now draws from.
    if (m_counting)
        m_running = m_book.planOf(m_entry);
}

void PlanCounting::start(const QString& entry)
{
    m_counting = true;
    m_entry = entry;
    m_running = m_book.planOf(entry);
    // c_Volume's month takes this connection only when it draws from plan 0; a later plan or
    // kNoPlan switches it off.
    m_volume.set_NowInMonth(m_running == 0);
    m_seenReceived = m_volume.RecvNow();
    m_seenSent = m_volume.SentNow();
}

void PlanCounting::tick(DateTime now)
{
    // The sums only grow, and stand still while the counters cannot be read.
    const std::uint64_t received = m_volume.RecvNow();
    const std::uint64_t sent = m_volume.SentNow();
    // A tick with unchanged sums returns before touching anything, so PlanDays is not marked
    // unsaved.
    if (!m_counting || (received == m_seenReceived && sent == m_seenSent))
        return;
    // A sum that fell adds nothing but becomes the new base. Example: seen 900, read 100, so +0,
    // and counting goes on from 100.
    const std::uint64_t moreReceived = received > m_seenReceived ? received - m_seenReceived : 0;
    const std::uint64_t moreSent = sent > m_seenSent ? sent - m_seenSent : 0;
    m_seenReceived = received;
    m_seenSent = sent;
    if (m_running == PlanBook::kNoPlan)
        return;
    // For plan 0, month returns null and only the day is recorded here, since c_Volume counts the
    // month.
    if (PlanMonth* later = month(m_running))
        later->add(moreReceived, moreSent);
    m_days.add(m_book.plans[static_cast<std::size_t>(m_running)].id, now,
               VolumeCounter::saturatingAdd(moreReceived, moreSent));
}

void PlanCounting::end()
{
    m_counting = false;
    m_entry.clear();
    m_running = PlanBook::kNoPlan;
    m_seenReceived = 0;
    m_seenSent = 0;
}

PlanMonth* PlanCounting::month(int index)
{
    // index is a book index; m_months[0] belongs to plan 1.
    if (index < 1 || index > static_cast<int>(m_months.size()))
        return nullptr;
    return m_months[static_cast<std::size_t>(index - 1)].get();
}

std::uint64_t PlanCounting::used(int index) const
{
    // Plan 0's bytes are c_Volume's month; kNoPlan or any index past the months gives 0.
    if (index == 0)
        return m_volume.MonthBytes();
    if (index < 1 || index > static_cast<int>(m_months.size()))
        return 0;
    return m_months[static_cast<std::size_t>(index - 1)]->bytes();
}

DateTime PlanCounting::since(int index) const
{
    // Index 0, and any index with no month, falls back to c_Volume's month start.
    if (index < 1 || index > static_cast<int>(m_months.size()))
        return m_volume.MonthSince();
    return m_months[static_cast<std::size_t>(index - 1)]->since();
}

PlanCounting::Reading PlanCounting::reading(int index, DateTime now) const
{
    // Expects a valid book index: unlike used and since, it indexes plans directly.
    const Plan& plan = m_book.plans[static_cast<std::size_t>(index)];
    Reading r;
    r.used = used(index);
    r.figures = PlanFigures::evaluate(plan, r.used, now);
    r.window = RollingWindow::evaluate(plan.rolling, m_days.days(plan.id), now);
    return r;
}

bool PlanCounting::close(bool record)
{
    const QString mnLogPath = VolumeClosing::historyPath(m_store.GetAppDir());
    bool closed = false;
    for (std::size_t i = 0; i < m_months.size(); ++i)
        closed = m_months[i]->close(m_book.plans[i + 1], record, mnLogPath) || closed;
    return closed;
}

void PlanCounting::save()
{
    for (auto& month : m_months)
        month->save();
    m_days.save();
}
