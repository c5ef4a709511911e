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
        if (m.receivedBytes && m.sentBytes)
            return static_cast<double>(*m.receivedBytes + *m.sentBytes);
        return std::nullopt;
    default:
        return real(m.seconds);
    }
}

ThisMonth::Span spanOf(const HistoryData& data, const BillingPeriod& period, DateTime now,
                       int figure)
{
    ThisMonth::Span s;
    s.start = period.start(now);
    s.end = period.end(now);
    for (DateTime d = s.start; d < s.end; d = d.addSeconds(86400))
        s.days.push_back(d);
    s.perDay.assign(s.days.size(), 0.0);
    const std::int64_t first = s.start.dayNumber();
    for (const ConnectionRecord& c : data.connections) {
        if (c.start < s.start || c.start >= s.end)
            continue;
        s.perDay[static_cast<std::size_t>(c.start.dayNumber() - first)] += figureOf(c, figure);
    }
    return s;
}

} // namespace

ThisMonth ThisMonth::compute(const HistoryData& data, const HistorySettings& settings)
{
    ThisMonth m;
    const DateTime now = settings.now;
    m.today = now.date();
    for (int f = 0; f < FigureCount; ++f) {
        const auto at = static_cast<std::size_t>(f);
        Span& span = m.spans[at] = spanOf(data, periodOf(settings, f), now, f);
        const std::optional<double> soFar = soFarOf(settings.current, f);
        if (!soFar)
            continue;
        m.forecast[at] = MonthForecast::project(*soFar, span.start, span.end, now);
        const double recorded = std::accumulate(span.perDay.begin(), span.perDay.end(), 0.0);
        span.unrecorded = std::max(0.0, *soFar - recorded);
    }
    m.allowanceBytes = settings.allowanceBytes;
    if (m.allowanceBytes > 0 && m.forecast[Volume])
        m.leftPerDayBytes =
            MonthForecast::leftPerDay(static_cast<double>(m.allowanceBytes),
                                      m.forecast[Volume]->soFar, m.forecast[Volume]->daysLeft);
    return m;
}
