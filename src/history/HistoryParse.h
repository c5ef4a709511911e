#pragma once

#include "common/DateTime.h"

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <optional>

// Strict readers of the numbers and times the history files hold: anything
// but the exact form gives nothing.
namespace HistoryParse {

// Decimal digits only, no sign, no blank; nothing past the 64-bit range.
std::optional<std::uint64_t> decimal(QByteArrayView text);
std::optional<std::uint64_t> decimal(QStringView text);
// Hours (one digit or more), minutes and seconds below 60: "0012:34:56".
std::optional<std::int64_t> duration(QStringView text);
// The same of ASCII bytes.
std::optional<std::int64_t> duration(QByteArrayView text);
// "yyyy-MM-dd hh:mm:ss" (sep '-') or "yyyy/mm/dd hh:nn:ss" (sep '/'), a real date.
std::optional<DateTime> moment(QStringView text, char16_t sep);
std::optional<DateTime> moment(QByteArrayView text, char sep);

} // namespace HistoryParse
