#pragma once

#include "common/DateTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The texts the history shows, in the forms of the views: "0000:00:00", whole
// yen, volumes in decimal megabytes or gigabytes. An unknown figure is a dash.
namespace HistoryFormat {

inline const QString kUnknown = QStringLiteral("—");

QString time(std::optional<std::int64_t> seconds);
QString yen(std::optional<std::int64_t> yen);
QString count(std::optional<std::int64_t> n);
// As the normal view writes volumes: "850.3 MB" below a gigabyte (10^9
// bytes), three significant digits from there on ("1.25 GB", "123 GB").
QString volume(std::optional<std::uint64_t> bytes);
// "2024/05", with "（集計中）" for the month in progress.
QString month(int yyyymm, bool inProgress = false);
// "2024/05/01 21:15:03".
QString moment(DateTime t);

// The months' columns as the table and the terminal head them: month, time,
// count, telephone, the provider's running total (what the closing writes),
// the same with the base fee (the normal view's figure), received, sent, and
// the volume plan's charge.
QStringList monthColumns();
// What each of those columns holds, a line for a tooltip.
QStringList monthColumnTips();

} // namespace HistoryFormat
