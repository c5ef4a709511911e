/*
 * Formats single figures and month headings as the views show them. Any optional figure that is
 * empty becomes kUnknown instead of a number.
 */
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

// The year is padded to four digits and the month to two, so 202405 gives "2024/05".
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

QStringList monthColumns()
{
    return {QStringLiteral("月"),
            QStringLiteral("接続時間"),
            QStringLiteral("回数"),
            QStringLiteral("電話料金"),
            QStringLiteral("プロバイダ料金（積算）"),
            QStringLiteral("プロバイダ料金（基本料込）"),
            QStringLiteral("受信"),
            QStringLiteral("送信"),
            QStringLiteral("通信量料金")};
}

// The tips match monthColumns one for one, so a change to either list must be made in both.
QStringList monthColumnTips()
{
    return {
        QStringLiteral("締めの月（集計中は締めていない月）"),
        QStringLiteral("接続時間の合計"),
        QStringLiteral("終わった接続の回数"),
        QStringLiteral("電話料金の積算値"),
        QStringLiteral(
            "プロバイダ料金の積算値：締めで MnLog.ini に書かれる額（基本料金を含まない）"),
        QStringLiteral("積算値に今の設定の月額基本料金を足した額：通常表示の「プロバイダ料金」"),
        QStringLiteral("通信量の月の受信量"),
        QStringLiteral("通信量の月の送信量"),
        QStringLiteral("通信量プランの上限を超えた分の料金：締めで MnLog.ini に書かれる額")};
}

} // namespace HistoryFormat
