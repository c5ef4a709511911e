#include "accounting/RollingWindow.h"

#include "accounting/PlanFigures.h"
#include "accounting/VolumeCounter.h"

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

} // namespace

RollingWindow RollingWindow::evaluate(const Plan::Rolling& rolling, std::span<const DayBytes> days,
                                      DateTime now)
{
    RollingWindow w;
    if (rolling.limit == 0 || rolling.days < 1)
        return w;
    w.limit = rolling.limit;
    const std::int64_t today = now.dayNumber();
    const std::int64_t first = today - rolling.days + 1;
    // The window judged now: the shown one, or the one a day earlier.
    const std::int64_t judgedFirst = rolling.withToday ? first : first - 1;
    const std::int64_t judgedLast = rolling.withToday ? today : today - 1;
    std::uint64_t judged = 0;
    // From the newest day back to the window's oldest: the days before it
    // are not read, and the last day with bytes met is the oldest.
    for (auto d = days.rbegin(); d != days.rend() && d->day >= judgedFirst; ++d) {
        if (d->day <= judgedLast)
            judged = VolumeCounter::saturatingAdd(judged, d->bytes);
        if (d->day < first || d->day > today)
            continue;
        w.used = VolumeCounter::saturatingAdd(w.used, d->bytes);
        if (d->bytes > 0) {
            w.eases = DateTime::fromSeconds((d->day + rolling.days) * kDay);
            w.frees = d->bytes;
        }
    }
    w.left = w.used < w.limit ? w.limit - w.used : 0;
    w.sharePercent = PlanFigures::share(w.used, w.limit);
    w.limited = judged > w.limit;
    return w;
}
