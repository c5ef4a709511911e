/*
 * Builds the month-in-progress view for the four figures: time, telephone, provider and volume.
 * For each figure it takes that figure's billing period at settings.now, lays out one slot per
 * day, and sums the connection records into those days. For the volume only, the plan day file
 * then replaces the days it holds. The running program's month total becomes the forecast's base,
 * and whatever part of it the days do not account for is kept as unrecorded. compute drives the
 * helpers in that order.
 */
#include "history/ThisMonth.h"

#include "history/HistoryData.h"
#include "history/HistorySettings.h"

#include <algorithm>
#include <numeric>

namespace {

// The closing that cuts each figure's month: the chart, the total so far and
// the forecast of a figure all take their days from this one period.
const BillingPeriod& periodOf(const HistorySettings& s, int figure)
{
    switch (figure) {
    case ThisMonth::Telephone:
        return s.telephonePeriod;
    case ThisMonth::Provider:
        return s.providerPeriod;
    case ThisMonth::Volume:
        return s.volumePeriod;
    default:
        return s.timePeriod;
    }
}

// A record's unknown figure counts as 0 for that record. The volume adds received and sent bytes.
double figureOf(const ConnectionRecord& c, int figure)
{
    switch (figure) {
    case ThisMonth::Telephone:
        return static_cast<double>(c.telephoneYen.value_or(0));
    case ThisMonth::Provider:
        return static_cast<double>(c.providerYen.value_or(0));
    case ThisMonth::Volume:
        return static_cast<double>(c.receivedBytes.value_or(0) + c.sentBytes.value_or(0));
    default:
        return static_cast<double>(c.seconds);
    }
}

// The month in progress's total of the figure, as the running program counts it.
std::optional<double> soFarOf(const MonthRecord& m, int figure)
{
    const auto real = [](const auto& v) {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    switch (figure) {
    case ThisMonth::Telephone:
        return real(m.telephoneYen);
    case ThisMonth::Provider:
        return real(m.providerYen);
    case ThisMonth::Volume:
        // The volume is only known when both directions are. One missing gives nullopt, and then
        // no volume forecast is made.
        if (m.receivedBytes && m.sentBytes)
            return static_cast<double>(*m.receivedBytes + *m.sentBytes);
        return std::nullopt;
    default:
        return real(m.seconds);
    }
}

ThisMonth::Span spanOf(const HistoryData& data, const HistorySettings& settings, int figure)
{
    const BillingPeriod& period = periodOf(settings, figure);
    const DateTime now = settings.now;
    ThisMonth::Span s;
    s.start = period.start(now);
    s.end = period.end(now);
    // One entry per day, stepped by 86400 seconds from start until end is reached.
    for (DateTime d = s.start; d < s.end; d = d.addSeconds(86400))
        s.days.push_back(d);
    s.perDay.assign(s.days.size(), 0.0);
    const std::int64_t first = s.start.dayNumber();
    for (const ConnectionRecord& c : data.connections) {
        // Records outside [start, end) are skipped. The volume also drops records of entries the
        // settings do not show.
        if (c.start < s.start || c.start >= s.end ||
            (figure == ThisMonth::Volume && !settings.shows(c.entry)))
            continue;
        // The slot is the record's day number minus the span's first: a record on the span's third
        // day lands in perDay[2].
        s.perDay[static_cast<std::size_t>(c.start.dayNumber() - first)] += figureOf(c, figure);
    }
    return s;
}

// The volume of the days the plans' day file holds, in place of the records':
// it splits a connection across midnight and knows the one in progress. The
// days before the file's first day keep the records' volume.
void useDayFile(ThisMonth::Span& s, const HistoryData& data, const HistorySettings& settings)
{
    const std::vector<std::int32_t> ids = settings.planIdsShown();
    std::optional<std::int64_t> from;
    // Plan ids start at 1, so id 1 reads planDays[0]. from ends up as the earliest day any shown
    // plan's file holds.
    for (const std::int32_t id : ids)
        for (const DayBytes& d : data.planDays[static_cast<std::size_t>(id - 1)])
            from = std::min(from.value_or(d.day), d.day);
    // No day file data: the records' volume stays as it is.
    if (!from)
        return;
    const std::int64_t first = s.start.dayNumber();
    const auto count = static_cast<std::int64_t>(s.perDay.size());
    // Only days from the later of the span's start and the file's first day are cleared. With a
    // span from day 100 and a file from day 105, slots 0 to 4 keep the records and slots 5 onward
    // are cleared and refilled.
    for (std::int64_t day = std::max(first, *from); day < first + count; ++day)
        s.perDay[static_cast<std::size_t>(day - first)] = 0.0;
    for (const std::int32_t id : ids)
        for (const DayBytes& d : data.planDays[static_cast<std::size_t>(id - 1)])
            if (d.day >= first && d.day < first + count)
                s.perDay[static_cast<std::size_t>(d.day - first)] += static_cast<double>(d.bytes);
}

} // namespace

ThisMonth ThisMonth::compute(const HistoryData& data, const HistorySettings& settings)
{
    ThisMonth m;
    const DateTime now = settings.now;
    m.today = now.date();
    for (int f = 0; f < FigureCount; ++f) {
        const auto at = static_cast<std::size_t>(f);
        Span& span = m.spans[at] = spanOf(data, settings, f);
        // The day file has to come after the records, since it overwrites their days.
        if (f == Volume)
            useDayFile(span, data, settings);
        const std::optional<double> soFar = soFarOf(settings.current, f);
        // Without a running total there is no forecast, and unrecorded stays 0.
        if (!soFar)
            continue;
        m.forecast[at] = MonthForecast::project(*soFar, span.start, span.end, now);
        const double recorded = std::accumulate(span.perDay.begin(), span.perDay.end(), 0.0);
        // The running total less the days' sum: 5000 s total against 4200 s in the days gives 800
        // on today. When the days exceed the total, the value is 0, not negative.
        span.unrecorded = std::max(0.0, *soFar - recorded);
    }
    m.allowanceBytes = settings.allowanceBytes;
    // Needs both a plan allowance and a volume forecast. It takes soFar and daysLeft from that
    // forecast.
    if (m.allowanceBytes > 0 && m.forecast[Volume])
        m.leftPerDayBytes =
            MonthForecast::leftPerDay(static_cast<double>(m.allowanceBytes),
                                      m.forecast[Volume]->soFar, m.forecast[Volume]->daysLeft);
    return m;
}
