#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The months and the connections as files for other programs: CSV (RFC 4180,
// UTF-8, one header line, CR LF) and JSON (one object), with the figures as
// plain numbers (seconds, yen, bytes) and an unknown figure left empty (CSV)
// or null (JSON). The names are stable; scripts rely on them.
namespace HistoryExport {

// provider_yen is the running total the closing writes to the monthly history;
// provider_with_base_yen adds the plan's monthly base fee, as the normal view
// totals it. The later columns come last, so that older scripts keep theirs.
inline constexpr char kMonthsHeader[] =
    "month,in_progress,seconds,count,telephone_yen,provider_yen,"
    "received_bytes,sent_bytes,provider_with_base_yen,volume_yen";
// The connections' header is the record file's.

// Put before a CSV that spreadsheets are to open: without it, they take UTF-8
// text for the locale's character set.
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

QByteArray monthsCsv(const std::vector<MonthRecord>& months);
QByteArray connectionsCsv(const std::vector<ConnectionRecord>& connections);
// {"months":[{"month":"2024-05","in_progress":false,"seconds":...},...]}
QByteArray monthsJson(const std::vector<MonthRecord>& months);
// {"connections":[{"start":"2024-05-01 21:15:03","end":...,"entry":null,...},...]}
QByteArray connectionsJson(const std::vector<ConnectionRecord>& connections);
// Columns for a terminal, with the windows' formats. An entry name wider than
// kEntryColumns is cut with "…": one long name must not widen every row.
inline constexpr qsizetype kEntryColumns = 32;
QString monthsText(const std::vector<MonthRecord>& months);
QString connectionsText(const std::vector<ConnectionRecord>& connections);

// "2024-05" for 202405.
QByteArray monthId(int yyyymm);

} // namespace HistoryExport
