#include "history/ThisMonth.h"

#include "history/HistoryData.h"
#include "history/HistorySettings.h"

ThisMonth ThisMonth::compute(const HistoryData& data, const HistorySettings& settings)
{
    ThisMonth m;
    const DateTime now = settings.now;
    m.start = settings.timePeriod.start(now);
    m.end = settings.timePeriod.end(now);
    m.today = now.date();
    for (DateTime d = m.start; d < m.end; d = d.addSeconds(86400))
        m.days.push_back(d);
    for (auto& values : m.perDay)
        values.assign(m.days.size(), 0.0);
    const std::int64_t first = m.start.dayNumber();
    for (const ConnectionRecord& c : data.connections) {
        const std::int64_t i = c.start.dayNumber() - first;
        if (c.start < m.start || c.start >= m.end || i < 0 ||
            i >= static_cast<std::int64_t>(m.days.size()))
            continue;
        const auto at = static_cast<std::size_t>(i);
        m.perDay[Time][at] += static_cast<double>(c.seconds);
        m.perDay[Telephone][at] += static_cast<double>(c.telephoneYen.value_or(0));
        m.perDay[Provider][at] += static_cast<double>(c.providerYen.value_or(0));
        m.perDay[Volume][at] +=
            static_cast<double>(c.receivedBytes.value_or(0) + c.sentBytes.value_or(0));
    }

    const MonthRecord& cur = settings.current;
    const auto project = [&](std::optional<double> soFar, const BillingPeriod& period) {
        return soFar ? std::optional(
                           MonthForecast::project(*soFar, period.start(now), period.end(now), now))
                     : std::nullopt;
    };
    const auto real = [](const auto& v) {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    m.forecast[Time] = project(real(cur.seconds), settings.timePeriod);
    m.forecast[Telephone] = project(real(cur.telephoneYen), settings.telephonePeriod);
    m.forecast[Provider] = project(real(cur.providerYen), settings.providerPeriod);
    if (cur.receivedBytes && cur.sentBytes)
        m.forecast[Volume] = project(static_cast<double>(*cur.receivedBytes + *cur.sentBytes),
                                     settings.volumePeriod);
    m.allowanceBytes = settings.allowanceBytes;
    if (m.allowanceBytes > 0 && m.forecast[Volume])
        m.leftPerDayBytes =
            MonthForecast::leftPerDay(static_cast<double>(m.allowanceBytes),
                                      m.forecast[Volume]->soFar, m.forecast[Volume]->daysLeft);
    return m;
}
