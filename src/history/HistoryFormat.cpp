#include "history/HistoryFormat.h"

#include "core/ValueText.h"

namespace HistoryFormat {

QString time(std::optional<std::int64_t> seconds)
{
    return seconds ? ValueText::timeText(*seconds) : kUnknown;
}

QString yen(std::optional<std::int64_t> yen)
{
    return yen ? QString::number(*yen) + QStringLiteral("円") : kUnknown;
}

QString count(std::optional<std::int64_t> n)
{
    return n ? QString::number(*n) : kUnknown;
}

QString volume(std::optional<std::uint64_t> bytes)
{
    if (!bytes)
        return kUnknown;
    const double b = static_cast<double>(*bytes);
    if (*bytes < 1000ULL * 1000 * 1000)
        return QString::number(b / 1e6, 'f', 1) + QStringLiteral(" MB");
    return QString::number(b / 1e9, 'f', 2) + QStringLiteral(" GB");
}

QString month(int yyyymm, bool inProgress)
{
    const QString text = QStringLiteral("%1/%2")
                             .arg(yyyymm / 100, 4, 10, QChar(u'0'))
                             .arg(yyyymm % 100, 2, 10, QChar(u'0'));
    return inProgress ? text + QStringLiteral("（集計中）") : text;
}

QString moment(DateTime t)
{
    return t.toText();
}

} // namespace HistoryFormat
