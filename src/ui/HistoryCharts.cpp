/*
 * Builds the history window's Qt charts from history figures; each chart and everything in it is
 * made with new and returned for the caller to place. months() draws the latest kChartMonths
 * months as stacked bars, with closed months and the month in progress as two bar sets. days()
 * draws one bar per day of a figure's billing span, with an optional bar set for today's
 * unrecorded part and a running-total line on a right-hand axis. For the volume with an allowance,
 * days() also draws an allowance line. Both charts share scaleOf for the unit, valueAxis for the
 * vertical scales and spacedAxis for the day or month labels, which relabels itself whenever the
 * plot area is resized.
 */
#include "ui/HistoryCharts.h"

#include "history/ThisMonth.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace HistoryCharts {

namespace {

// Closed months and daily bars use this colour; the month in progress and the unrecorded part use
// the next one, then the running total and the allowance line.
const QColor kClosed(0x3a, 0x6e, 0xa5);
const QColor kInProgress(0xe0, 0x8a, 0x1e);
const QColor kTotal(0x2e, 0x8b, 0x57);
const QColor kAllowance(0xc0, 0x39, 0x2b);

// A raw value divided by divisor gives the value drawn; unit becomes the axis title.
struct Scale {
    double divisor;
    QString unit;
};

// The unit a figure is drawn in, chosen by its largest value.
Scale scaleOf(int figure, double largest)
{
    // Time is held in seconds and drawn in hours, counts and yen as they are. Volume is in bytes:
    // a largest value of 2.5e9 selects GB and draws 2.5, while 8e8 selects MB and draws 800.
    switch (figure) {
    case MonthTime:
        return {3600, QStringLiteral("時間")};
    case MonthCount:
        return {1, QStringLiteral("回")};
    case MonthTelephone:
    case MonthProvider:
        return {1, QStringLiteral("円")};
    default:
        return largest >= 1e9 ? Scale{1e9, QStringLiteral("GB")} : Scale{1e6, QStringLiteral("MB")};
    }
}

// Returns nothing when the month did not record the figure, and callers draw that as 0. The volume
// needs both the received and the sent count, and it is their sum.
std::optional<double> monthValue(const MonthRecord& m, int figure)
{
    const auto real = [](const auto& v) {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    switch (figure) {
    case MonthTime:
        return real(m.seconds);
    case MonthCount:
        return real(m.count);
    case MonthTelephone:
        return real(m.telephoneYen);
    case MonthProvider:
        return real(m.providerYen);
    default:
        if (m.receivedBytes && m.sentBytes)
            return static_cast<double>(*m.receivedBytes + *m.sentBytes);
        return std::nullopt;
    }
}

QValueAxis* valueAxis(double top, const QString& title)
{
    auto* axis = new QValueAxis;
    // The 10% headroom keeps the tallest bar below the top edge. A top of 0 or less (no data at
    // all) still gets a span of 0..1, which applyNiceNumbers then rounds.
    axis->setRange(0, top > 0 ? top * 1.1 : 1);
    // Small scales need a decimal, or the ticks all read the same.
    axis->setLabelFormat(top * 1.1 < 5 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    axis->setTitleText(title);
    axis->applyNiceNumbers();
    return axis;
}

// The axis under bars at 0, 1, ... whose labels are always whole: shortened
// to "…" they tell nothing, and side by side they overlap at a narrow width
// or a large scale. As many labels as fit with a gap are shown, every k-th
// counted back from the last bar (the latest), worked out again whenever the
// plot area changes size.
QCategoryAxis* spacedAxis(QChart* chart, const QStringList& labels)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    axis->setGridLineVisible(false);
    // Bar i is centred on i; with no labels the range still spans one slot.
    axis->setRange(-0.5, static_cast<double>(std::max<qsizetype>(labels.size(), 1)) - 0.5);
    // The lambda keeps its own copy of the labels and the last step between calls, so it rebuilds
    // the categories only when the spacing k changes.
    auto relabel = [axis, labels, step = 0](const QRectF& plot) mutable {
        if (labels.isEmpty())
            return;
        const QFontMetricsF fm(axis->labelsFont());
        double widest = 0;
        for (const QString& label : labels)
            widest = std::max(widest, fm.horizontalAdvance(label));
        // A label needs its widest text plus a gap of two average characters.
        const double room = widest + 2 * fm.averageCharWidth();
        const double perBar = plot.width() / static_cast<double>(labels.size());
        // For example, room 40 px, a plot 300 px wide and 24 labels give 12.5 px per bar and k =
        // ceil(3.2) = 4. A plot of zero width makes k the label count, so only the last label
        // shows.
        const int k = perBar > 0 ? std::max(1, static_cast<int>(std::ceil(room / perBar)))
                                 : static_cast<int>(labels.size());
        if (k == step)
            return;
        step = k;
        // Every current category goes before the new set. With 24 labels and k = 4, labelling
        // starts at 23 % 4 = 3 and gives bars 3, 7, …, 23.
        for (const QString& old : axis->categoriesLabels())
            axis->remove(old);
        // Rising, as the axis takes them; the last bar always has its label.
        for (int i = static_cast<int>((labels.size() - 1) % k); i < labels.size(); i += k)
            axis->append(labels[i], i);
    };
    // The first call sees an empty rectangle, so only the latest label shows until the chart is
    // laid out and plotAreaChanged fires.
    relabel(QRectF());
    // The axis is the connection's context, so the connection ends when the axis is deleted with
    // its chart.
    QObject::connect(chart, &QChart::plotAreaChanged, axis, relabel);
    return axis;
}

QChart* emptyChart()
{
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The figure and the days of its billing month.
QString daysTitle(const ThisMonth& month, int figure)
{
    // end is taken as the moment after the span's last day; stepping back one day gives the last
    // date shown in the title.
    const ThisMonth::Span& span = month.spans[static_cast<std::size_t>(figure)];
    const DateTime last = span.end.addSeconds(-86400);
    return QStringLiteral("%1の集計期間 %2/%3〜%4/%5（日ごと）")
        .arg(dayFigureNames().value(figure))
        .arg(span.start.month())
        .arg(span.start.day())
        .arg(last.month())
        .arg(last.day());
}

} // namespace

// The order matches MonthFigure, which the figure argument indexes.
QStringList monthFigureNames()
{
    return {QStringLiteral("接続時間"), QStringLiteral("回数"), QStringLiteral("電話料金"),
            QStringLiteral("プロバイダ料金"), QStringLiteral("通信量")};
}

QStringList dayFigureNames()
{
    return {QStringLiteral("接続時間"), QStringLiteral("電話料金"),
            QStringLiteral("プロバイダ料金"), QStringLiteral("通信量")};
}

QChart* months(const std::vector<MonthRecord>& all, int figure)
{
    QChart* chart = emptyChart();
    // Only the last kChartMonths records are drawn: 30 records give from = 6, and fewer than 24
    // are all drawn.
    const std::size_t from =
        all.size() > static_cast<std::size_t>(kChartMonths) ? all.size() - kChartMonths : 0;
    // The largest raw value among the drawn months chooses the unit and the top of the axis.
    double largest = 0;
    for (std::size_t i = from; i < all.size(); ++i)
        largest = std::max(largest, monthValue(all[i], figure).value_or(0));
    const Scale scale = scaleOf(figure, largest);
    auto* closed = new QBarSet(QStringLiteral("締めた月"));
    auto* running = new QBarSet(QStringLiteral("集計中の月"));
    closed->setColor(kClosed);
    running->setColor(kInProgress);
    QStringList labels;
    for (std::size_t i = from; i < all.size(); ++i) {
        const MonthRecord& m = all[i];
        // Each month puts its value into one set and 0 into the other, so every stacked bar shows
        // a single colour.
        const double v = monthValue(m, figure).value_or(0) / scale.divisor;
        *closed << (m.inProgress ? 0 : v);
        *running << (m.inProgress ? v : 0);
        // The month is read as year × 100 + month: 202405 is labelled "24/05".
        labels << QStringLiteral("%1/%2")
                      .arg(m.month / 100 % 100, 2, 10, QChar(u'0'))
                      .arg(m.month % 100, 2, 10, QChar(u'0'));
    }
    auto* series = new QStackedBarSeries;
    series->append(closed);
    series->append(running);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    QCategoryAxis* x = spacedAxis(chart, labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // The axis top is in the same unit as the bars.
    QValueAxis* y = valueAxis(largest / scale.divisor, scale.unit);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->setTitle(QStringLiteral("%1（直近%2か月、年/月）")
                        .arg(monthFigureNames().value(figure))
                        .arg(kChartMonths));
    return chart;
}

QChart* days(const ThisMonth& month, int figure)
{
    QChart* chart = emptyChart();
    const ThisMonth::Span& span = month.spans[static_cast<std::size_t>(figure)];
    const std::vector<double>& values = span.perDay;
    // The figures of ThisMonth map onto the months' scales.
    static const int kScaleOf[] = {MonthTime, MonthTelephone, MonthProvider, MonthVolume};
    // The four ThisMonth figures (time, telephone, provider, volume) take their scales from the
    // matching month figures.
    const int scaleFigure = kScaleOf[figure];
    // The unrecorded part belongs to the month's total but to no day's record; it is counted once
    // here and stacked on today's bar.
    double total = span.unrecorded;
    double largestDay = span.unrecorded;
    for (std::size_t i = 0; i < values.size(); ++i) {
        total += values[i];
        const bool today = span.days[i] == month.today;
        // Today's bar stands on its record plus the unrecorded part: 300 recorded and 200
        // unrecorded make a bar of 500, which the left axis must reach.
        largestDay = std::max(largestDay, values[i] + (today ? span.unrecorded : 0.0));
    }
    // The allowance line is drawn only for the volume and only when the plan has a positive
    // allowance.
    const bool withAllowance = figure == ThisMonth::Volume && month.allowanceBytes > 0;
    // The right axis must fit both the running total and the allowance line.
    const double top =
        std::max(total, withAllowance ? static_cast<double>(month.allowanceBytes) : 0.0);
    // Time per day in minutes; the running total in the month's unit.
    const Scale dayScale = figure == ThisMonth::Time ? Scale{60, QStringLiteral("分")}
                                                     : scaleOf(scaleFigure, largestDay);
    // The daily and the total scales are chosen apart: days may be drawn in MB while the total is
    // in GB.
    const Scale totalScale = scaleOf(scaleFigure, top);

    auto* bars = new QBarSet(QStringLiteral("1日の%1").arg(dayFigureNames().value(figure)));
    bars->setColor(kClosed);
    // The month's total beyond its records, on today: the running total then
    // ends where the total so far beneath the chart stands.
    QBarSet* unrecorded =
        span.unrecorded > 0 ? new QBarSet(QStringLiteral("記録にない分")) : nullptr;
    // The unrecorded set exists only when there is something unrecorded; otherwise the bars stand
    // alone.
    if (unrecorded)
        unrecorded->setColor(kInProgress);
    QStringList labels;
    // The running total is drawn against the right-hand axis in the total's unit.
    auto* running = new QLineSeries;
    running->setName(QStringLiteral("累計"));
    running->setColor(kTotal);
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool today = span.days[i] == month.today;
        *bars << values[i] / dayScale.divisor;
        if (unrecorded)
            *unrecorded << (today ? span.unrecorded / dayScale.divisor : 0.0);
        // Days are labelled by day of month alone; the title gives the months.
        labels << QString::number(span.days[i].day());
        // sum keeps growing over future days too, but only days up to today add points.
        sum += values[i] + (today ? span.unrecorded : 0.0);
        if (span.days[i] <= month.today) // the total so far, not into days to come
            running->append(static_cast<double>(i), sum / totalScale.divisor);
    }
    auto* series = new QStackedBarSeries;
    series->append(bars);
    if (unrecorded)
        series->append(unrecorded);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    chart->addSeries(running);
    QCategoryAxis* x = spacedAxis(chart, labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // Attaching the line to the category axis puts point i over bar i.
    running->attachAxis(x);
    // The left axis takes the tallest day, with today's unrecorded part included.
    QValueAxis* y = valueAxis(largestDay / dayScale.divisor, dayScale.unit);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // The right axis goes to top, so the allowance and the total fit on it.
    QValueAxis* y2 = valueAxis(top / totalScale.divisor, QStringLiteral("累計 ") + totalScale.unit);
    chart->addAxis(y2, Qt::AlignRight);
    running->attachAxis(y2);
    if (withAllowance) {
        auto* allowance = new QLineSeries;
        allowance->setName(QStringLiteral("上限"));
        allowance->setColor(kAllowance);
        const double a = static_cast<double>(month.allowanceBytes) / totalScale.divisor;
        // The allowance is a flat line from the first bar to the last; with one day, both points
        // sit at 0.
        allowance->append(0, a);
        allowance->append(static_cast<double>(values.size()) - 1, a);
        chart->addSeries(allowance);
        allowance->attachAxis(x);
        allowance->attachAxis(y2);
    }
    // The title names the figure and its billing days, which can differ from figure to figure.
    chart->setTitle(daysTitle(month, figure));
    return chart;
}

} // namespace HistoryCharts
