#pragma once

#include "history/HistoryRecords.h"

#include <QString>
#include <vector>

class QChart;
struct ThisMonth;

// The history window's charts, made from the figures alone.
namespace HistoryCharts {

// The figures the months chart can show, in the order of its choice box.
enum MonthFigure { MonthTime, MonthCount, MonthTelephone, MonthProvider, MonthVolume };
// The months chart shows the latest months; the table below holds them all.
inline constexpr int kChartMonths = 24;

QStringList monthFigureNames();
QStringList dayFigureNames(); // in ThisMonth's order of figures

// Bars of the closed months, the month in progress in a colour of its own.
QChart* months(const std::vector<MonthRecord>& months, int figure);
// Bars per day over the figure's own billing month; the running total and,
// for the volume with a plan, the allowance as lines on a second scale.
QChart* days(const ThisMonth& month, int figure);

} // namespace HistoryCharts
