/*
 * Keeps a plan's volume month in its month section of the settings. load reads the received and
 * sent bytes, the day the month began, the last closing check and the alarm's two marks; add grows
 * the bytes each tick; save writes all of it back. close hands the month to VolumeClosing and,
 * when that closes it, renews the plan and starts the bytes from zero. load must run before save,
 * since or close, which read the two days through their optionals unchecked.
 */
#include "accounting/PlanMonth.h"

#include "accounting/PlanFigures.h"
#include "accounting/PlanStore.h"
#include "accounting/VolumeCounter.h"
#include "core/SettingsFields.h"
#include "core/SettingsStore.h"
#include "platform/Clock.h"

namespace {

namespace Keys = SettingsKeys::Cvol;
// The marks are the alarm's, named as in the first plan's section.
const std::array<int, 2> kRaisedKeys{SettingsKeys::Cvplan::Raised1, SettingsKeys::Cvplan::Raised2};

} // namespace

PlanMonth::PlanMonth(SettingsStore& store, ProfileService& profile, Clock& clock,
                     VolumeClosing::MsgBox msgBox, std::int32_t planId)
    : m_store(store), m_clock(clock), m_closing(profile, std::move(msgBox), planId),
      m_planId(planId)
{
}

QString PlanMonth::section() const
{
    return PlanStore::monthSection(m_planId);
}

VolumeClosing::Rule PlanMonth::rule(const Plan& plan)
{
    // The settings keep the closing day one above the plan's closeDay (PlanStore reads ResetDay 15
    // as closeDay 14), so the rule gets the stored number back: closeDay 14 gives 15, closeDay -1
    // gives 0.
    return {plan.closeIsLastDay, plan.closeDay + 1};
}

void PlanMonth::load(const Plan& plan)
{
    const QString name = section();
    const auto key = [](int id) { return SettingsFields::keyName(Keys::kSection, id); };
    m_received = m_store.getBytes(name, key(Keys::RecvMonth), 0);
    m_sent = m_store.getBytes(name, key(Keys::SentMonth), 0);
    const DateTime today = m_clock.now().date();
    // A day after today is as wrong as none: the clock cannot have been there.
    const auto upToToday = [today](std::optional<DateTime> day) {
        return day && *day <= today ? day : std::nullopt;
    };
    // A missing or future last check becomes today; a missing or future start becomes the start of
    // the month in which the rule puts today.
    m_lastCheck = upToToday(m_store.getDay(name, key(Keys::LastCheck))).value_or(today);
    m_since = upToToday(m_store.getDay(name, key(Keys::Since)))
                  .value_or(VolumeClosing::monthStart(rule(plan), today));
    for (std::size_t i = 0; i < m_raised.size(); ++i) {
        m_raised[i] = m_store.GetIniString(
            name, SettingsFields::keyName(SettingsKeys::Cvplan::kSection, kRaisedKeys[i]), {});
    }
}

void PlanMonth::save()
{
    const QString name = section();
    const auto key = [](int id) { return SettingsFields::keyName(Keys::kSection, id); };
    m_store.putBytes(name, key(Keys::RecvMonth), m_received, false);
    m_store.putBytes(name, key(Keys::SentMonth), m_sent, false);
    m_store.putDay(name, key(Keys::Since), *m_since, false);
    m_store.putDay(name, key(Keys::LastCheck), *m_lastCheck, false);
    for (std::size_t i = 0; i < m_raised.size(); ++i) {
        m_store.PutIniString(
            name, SettingsFields::keyName(SettingsKeys::Cvplan::kSection, kRaisedKeys[i]),
            m_raised[i], false);
    }
}

void PlanMonth::forget()
{
    // Emptied rather than removed (the settings keep no removal): a plan
    // that takes the number later loads no bytes, and its own month start.
    const QString name = section();
    const auto key = [](int id) { return SettingsFields::keyName(Keys::kSection, id); };
    // Only the bytes and marks are reset in memory; m_since and m_lastCheck keep their values
    // until the next load.
    m_received = 0;
    m_sent = 0;
    m_raised = {};
    for (const int id : {Keys::RecvMonth, Keys::SentMonth})
        m_store.PutIniString(name, key(id), QStringLiteral("0"), false);
    for (const int id : {Keys::Since, Keys::LastCheck})
        m_store.PutIniString(name, key(id), QString(), false);
    for (const int id : kRaisedKeys)
        m_store.PutIniString(name, SettingsFields::keyName(SettingsKeys::Cvplan::kSection, id),
                             QString(), false);
}

void PlanMonth::add(std::uint64_t received, std::uint64_t sent)
{
    m_received = VolumeCounter::saturatingAdd(m_received, received);
    m_sent = VolumeCounter::saturatingAdd(m_sent, sent);
}

std::uint64_t PlanMonth::bytes() const
{
    return VolumeCounter::saturatingAdd(m_received, m_sent);
}

void PlanMonth::renew(Plan& plan, std::uint64_t used)
{
    // With a 3 GB allowance and 1 GB carried in, 2.5 GB used is 1.5 GB past the carry-over, so 1.5
    // GB carries on. Using 0.5 GB touches no allowance, so all 3 GB carry.
    plan.carried = PlanFigures::carryOverAtClosing(plan, used);
    plan.bought.clear();
}

bool PlanMonth::close(Plan& plan, bool record, const QString& mnLogPath)
{
    const DateTime now = m_clock.now();
    if (plan.shape != Plan::Shape::Monthly) {
        m_lastCheck = now.date();
        return false;
    }
    // Evaluated when VolumeClosing calls it, with the bytes as they were before this close zeroes
    // them.
    const auto month = [&] {
        return VolumeClosing::Month{m_received, m_sent,
                                    PlanFigures::evaluate(plan, bytes(), now).chargeYen, plan.name};
    };
    const std::optional<DateTime> since =
        m_closing.check(rule(plan), *m_lastCheck, now.date(), record, mnLogPath, month);
    if (!since)
        return false;
    // Renewed before the bytes are zeroed, because the carry-over comes from the month's used
    // bytes: zeroed first, the whole allowance would carry over.
    renew(plan, bytes());
    m_received = 0;
    m_sent = 0;
    m_since = since;
    return true;
}
