/*
 * Holds a data-volume plan: its allowance, what happens beyond it (a speed cut or a charge per
 * block), two alarm percentages and the month each alarm was last raised. Static helpers work out
 * the block charge, the end of the current month from the closing day, and the days left. The
 * instance methods use these with the stored allowance. The setters and putRight keep every value
 * in its range, falling back to the key's default or to 0. The settings are loaded and
 * range-checked in the constructor and saved in the destructor.
 */
#include "accounting/c_CostVOL.h"

#include "accounting/ClosingDay.h"
#include "accounting/Yen.h"
#include "core/SettingsFields.h"

#include <algorithm>
#include <limits>

namespace {
namespace Keys = SettingsKeys::Cvplan;

// Both bounds are inclusive.
bool within(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// The key's default from the table, for a stored value out of range.
std::int32_t defaultOf(int id)
{
    // QString::toInt gives 0 for text that does not parse.
    return QString::fromLatin1(Keys::kSection[id].def).toInt();
}

} // namespace

struct c_CostVOL::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_CostVOL>>({
        {Keys::AllowMB, &c_CostVOL::m_allowMB},
        {Keys::AllowGB, &c_CostVOL::m_allowGB},
        {Keys::Over, &c_CostVOL::m_over},
        {Keys::BlockMB, &c_CostVOL::m_blockMB},
        {Keys::BlockYen, &c_CostVOL::m_blockYen},
        {Keys::CapYen, &c_CostVOL::m_capYen},
        {Keys::Alarm1, &c_CostVOL::m_alarm1},
        {Keys::Alarm2, &c_CostVOL::m_alarm2},
        {Keys::Action, &c_CostVOL::m_action},
        {Keys::QuietAtNight, &c_CostVOL::m_quietAtNight},
        {Keys::Raised1, &c_CostVOL::m_raised1},
        {Keys::Raised2, &c_CostVOL::m_raised2},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

c_CostVOL::c_CostVOL(SettingsStore& store) : m_store(store)
{
    SettingLoad();
}

c_CostVOL::~c_CostVOL()
{
    SettingSave();
}

std::int32_t c_CostVOL::VOL_Cost(std::uint64_t monthBytes) const
{
    // Only the per-block plan charges; a speed cut costs nothing.
    if (m_over != PerBlock)
        return 0;
    return BlockCharge(monthBytes, static_cast<std::uint64_t>(AllowanceBytes()), m_blockMB,
                       m_blockYen, m_capYen);
}

std::int32_t c_CostVOL::BlockCharge(std::uint64_t bytes, std::uint64_t allowance,
                                    std::int32_t blockMB, std::int32_t blockYen,
                                    std::int32_t capYen)
{
    // No allowance, or use within it, costs nothing. A block size below one would leave nothing to
    // divide by.
    if (allowance == 0 || bytes <= allowance || blockMB < 1)
        return 0;
    const std::uint64_t block = static_cast<std::uint64_t>(blockMB) * kBytesPerMB;
    const std::uint64_t over = bytes - allowance;
    // Blocks are rounded up: with 100 MB blocks, 250 MB over the allowance is 3 blocks.
    const std::uint64_t blocks = over / block + (over % block != 0 ? 1 : 0);
    // More blocks than the yen range can price count as the range's end.
    const std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const std::int64_t yen = static_cast<std::int64_t>(std::min(blocks, most)) * blockYen;
    const std::int32_t cost = Yen::add(0, yen);
    // A cap of 0 means no cap. For example, 3 blocks at 500 yen come to 1500, which a cap of 1000
    // brings down to 1000.
    return capYen > 0 ? std::min(cost, capYen) : cost;
}

std::optional<std::int64_t> c_CostVOL::SharePercent(std::uint64_t monthBytes) const
{
    const std::uint64_t allowance = static_cast<std::uint64_t>(AllowanceBytes());
    // Without an allowance there is no share, and no division by zero.
    if (allowance == 0)
        return std::nullopt;
    // The allowance is whole megabytes, so its hundredth is exact, and the
    // division gives the same as bytes * 100 / allowance without overflowing.
    return static_cast<std::int64_t>(monthBytes / (allowance / 100));
}

DateTime c_CostVOL::MonthEnd(DateTime today, bool closeIsLastDay, std::int32_t closeDay)
{
    // Asked every tick for every plan: the month is found by whole days from
    // today rather than by building dates from year and month.
    constexpr std::int64_t kDay = 24 * 60 * 60;
    const DateTime day = today.date();
    // month is the first day of today's month, and next is the first day of the following month.
    const DateTime month = day.addSeconds(-std::int64_t{day.day() - 1} * kDay);
    const DateTime next = month.addSeconds(std::int64_t{month.daysInMonth()} * kDay);
    // A closing day outside a month's days (never saved by the options) ends
    // the month at its end, as the closing itself does.
    if (closeIsLastDay || closeDay < 1 || closeDay >= 31)
        return next;
    // The month resets the day after the closing day. With a closing day of 20, this month's 21st
    // is the end if it is still ahead; otherwise next month's 21st is. A reset falling on today
    // also moves to next month.
    const int resetDay = closeDay + 1;
    const DateTime end = *ClosingDay::resetDateIn(month, resetDay);
    return end > day ? end : *ClosingDay::resetDateIn(next, resetDay);
}

std::int32_t c_CostVOL::DaysLeft(DateTime today, bool closeIsLastDay, std::int32_t closeDay)
{
    // Never less than 1, so LeftPerDay always has something to divide by. On the 20th with the end
    // on the 21st, this gives 1.
    const DateTime end = MonthEnd(today, closeIsLastDay, closeDay);
    return static_cast<std::int32_t>(
        std::max<std::int64_t>(1, end.dayNumber() - today.date().dayNumber()));
}

std::optional<std::uint64_t> c_CostVOL::LeftPerDay(std::uint64_t monthBytes, DateTime today,
                                                   bool closeIsLastDay, std::int32_t closeDay) const
{
    const std::uint64_t allowance = static_cast<std::uint64_t>(AllowanceBytes());
    if (allowance == 0)
        return std::nullopt;
    // Use past the allowance leaves 0 rather than wrapping the unsigned subtraction.
    const std::uint64_t left = monthBytes < allowance ? allowance - monthBytes : 0;
    return left / static_cast<std::uint64_t>(DaysLeft(today, closeIsLastDay, closeDay));
}

void c_CostVOL::set_AllowMB(std::int32_t mb)
{
    // Unlike the other setters, an out-of-range allowance becomes 0, not the key's default.
    mb = within(mb, 0, kMaxAllowMB) ? mb : 0;
    if (mb != m_allowMB) {
        // Every threshold stands somewhere else now.
        m_raised1.clear();
        m_raised2.clear();
    }
    m_allowMB = mb;
}

void c_CostVOL::set_BlockMB(std::int32_t mb)
{
    m_blockMB = within(mb, 1, kMaxBlockMB) ? mb : defaultOf(Keys::BlockMB);
}

void c_CostVOL::set_AlarmPercent(int index, std::int32_t percent)
{
    // Index 0 is the first alarm and any other index the second. The default lookup relies on
    // Alarm2's id being Alarm1's plus one.
    percent = within(percent, 0, kMaxPercent) ? percent : defaultOf(Keys::Alarm1 + index);
    std::int32_t& alarm = index == 0 ? m_alarm1 : m_alarm2;
    // A changed percent clears that alarm's raised month so it can be raised again.
    if (percent != alarm)
        (index == 0 ? m_raised1 : m_raised2).clear();
    alarm = percent;
}

void c_CostVOL::set_DialogOptions(std::int32_t action)
{
    m_action = within(action, NoticeOnly, ForceDisconnect) ? action : NoticeOnly;
}

// Stored as given, with no check.
void c_CostVOL::set_Raised(int index, const QString& monthSince)
{
    (index == 0 ? m_raised1 : m_raised2) = monthSince;
}

// Brings each stored value back into its range, replacing it with the key's default when it falls
// outside. The raised months are not checked.
void c_CostVOL::putRight()
{
    auto orDefault = [](std::int32_t& value, std::int32_t low, std::int32_t high, int id) {
        if (!within(value, low, high))
            value = defaultOf(id);
    };
    orDefault(m_allowMB, 0, kMaxAllowMB, Keys::AllowMB);
    orDefault(m_over, SpeedCut, PerBlock, Keys::Over);
    orDefault(m_blockMB, 1, kMaxBlockMB, Keys::BlockMB);
    orDefault(m_blockYen, 0, std::numeric_limits<std::int32_t>::max(), Keys::BlockYen);
    orDefault(m_capYen, 0, std::numeric_limits<std::int32_t>::max(), Keys::CapYen);
    orDefault(m_alarm1, 0, kMaxPercent, Keys::Alarm1);
    orDefault(m_alarm2, 0, kMaxPercent, Keys::Alarm2);
    orDefault(m_action, NoticeOnly, ForceDisconnect, Keys::Action);
}

void c_CostVOL::SettingLoad()
{
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
    // Runs right after loading, so values edited by hand into the store are corrected before any
    // method reads them.
    putRight();
}

void c_CostVOL::SettingSave()
{
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}
