#include "history/HistoryFormat.h"

#include "accounting/VolumeText.h"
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
    return bytes ? VolumeText::bytes(*bytes) : kUnknown;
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
