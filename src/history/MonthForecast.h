#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <optional>

// Where the month in progress is heading: each figure goes on at the rate it
// has had since its period began, up to the period's closing day.
namespace MonthForecast {

// The window states the method in this one line.
inline const QString kMethod =
    QStringLiteral("予測：今月のこれまでの1日あたりの平均が締め日まで続くとした値です。");

struct Projection {
    double soFar = 0;
    double atClose = 0; // the figure on the closing day at the present rate
    int daysLeft = 0;   // days before the closing day, today included
    DateTime closing;   // the closing day (the period's end)
};

// A period shorter than an hour so far counts as an hour, so that the first
// minutes of a month do not forecast a month of hundredfold figures.
Projection project(double soFar, DateTime periodStart, DateTime periodEnd, DateTime now);

// What is left of an allowance per remaining day; 0 once it is used up.
double leftPerDay(double allowance, double used, int daysLeft);

} // namespace MonthForecast
