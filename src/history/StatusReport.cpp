#include "history/StatusReport.h"

#include "history/HistoryExport.h"
#include "history/HistoryFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue bytesValue(const std::optional<std::uint64_t>& v)
{
    return v ? QJsonValue(static_cast<qint64>(*v)) : QJsonValue(QJsonValue::Null);
}

std::optional<std::uint64_t> bytesOf(const QJsonValue& v)
{
    if (!v.isDouble() || v.toInteger(-1) < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(v.toInteger());
}

int monthOf(const QString& id)
{
    // "yyyy-mm"
    if (id.size() != 7 || id[4] != u'-')
        return 0;
    return id.left(4).toInt() * 100 + id.mid(5).toInt();
}

} // namespace

QByteArray StatusReport::json() const
{
    QJsonObject connection{
        {QStringLiteral("seconds"), qint64(seconds)},
        {QStringLiteral("telephone_yen"), qint64(telephoneYen)},
        {QStringLiteral("provider_yen"), qint64(providerYen)},
        {QStringLiteral("received_bytes"), bytesValue(receivedBytes)},
        {QStringLiteral("sent_bytes"), bytesValue(sentBytes)},
    };
    QJsonObject monthly{
        {QStringLiteral("month"), QString::fromLatin1(HistoryExport::monthId(month))},
        {QStringLiteral("seconds"), qint64(monthSeconds)},
        {QStringLiteral("count"), qint64(monthCount)},
        {QStringLiteral("telephone_yen"), qint64(monthTelephoneYen)},
        {QStringLiteral("provider_yen"), qint64(monthProviderYen)},
        {QStringLiteral("provider_with_base_yen"), qint64(monthProviderWithBaseYen)},
        {QStringLiteral("received_bytes"), bytesValue(monthReceivedBytes)},
        {QStringLiteral("sent_bytes"), bytesValue(monthSentBytes)},
        {QStringLiteral("volume_yen"), qint64(monthVolumeYen)},
    };
    const QJsonObject o{
        {QStringLiteral("home"), home},
        {QStringLiteral("entry"), entry},
        {QStringLiteral("state"),
         connected ? QStringLiteral("connected") : QStringLiteral("disconnected")},
        {QStringLiteral("connection"), connection},
        {QStringLiteral("month"), monthly},
        {QStringLiteral("allowance_bytes"), bytesValue(allowanceBytes)},
        {QStringLiteral("allowance_left_bytes"), bytesValue(allowanceLeftBytes)},
        {QStringLiteral("allowance_left_per_day_bytes"), bytesValue(allowanceLeftPerDayBytes)},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<StatusReport> StatusReport::fromJson(const QByteArray& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonObject c = o.value(QStringLiteral("connection")).toObject();
    const QJsonObject m = o.value(QStringLiteral("month")).toObject();
    StatusReport r;
    r.home = o.value(QStringLiteral("home")).toString();
    r.entry = o.value(QStringLiteral("entry")).toString();
    r.connected = o.value(QStringLiteral("state")).toString() == QStringLiteral("connected");
    r.seconds = c.value(QStringLiteral("seconds")).toInteger();
    r.telephoneYen = c.value(QStringLiteral("telephone_yen")).toInteger();
    r.providerYen = c.value(QStringLiteral("provider_yen")).toInteger();
    r.receivedBytes = bytesOf(c.value(QStringLiteral("received_bytes")));
    r.sentBytes = bytesOf(c.value(QStringLiteral("sent_bytes")));
    r.month = monthOf(m.value(QStringLiteral("month")).toString());
    r.monthSeconds = m.value(QStringLiteral("seconds")).toInteger();
    r.monthCount = m.value(QStringLiteral("count")).toInteger();
    r.monthTelephoneYen = m.value(QStringLiteral("telephone_yen")).toInteger();
    r.monthProviderYen = m.value(QStringLiteral("provider_yen")).toInteger();
    r.monthProviderWithBaseYen = m.value(QStringLiteral("provider_with_base_yen")).toInteger();
    r.monthReceivedBytes = bytesOf(m.value(QStringLiteral("received_bytes")));
    r.monthSentBytes = bytesOf(m.value(QStringLiteral("sent_bytes")));
    r.monthVolumeYen = m.value(QStringLiteral("volume_yen")).toInteger();
    r.allowanceBytes = bytesOf(o.value(QStringLiteral("allowance_bytes")));
    r.allowanceLeftBytes = bytesOf(o.value(QStringLiteral("allowance_left_bytes")));
    r.allowanceLeftPerDayBytes = bytesOf(o.value(QStringLiteral("allowance_left_per_day_bytes")));
    return r;
}

MonthRecord StatusReport::monthRecord() const
{
    MonthRecord m;
    m.month = month;
    m.inProgress = true;
    m.seconds = monthSeconds;
    m.count = monthCount;
    m.telephoneYen = monthTelephoneYen;
    m.providerYen = monthProviderYen;
    m.providerWithBaseYen = monthProviderWithBaseYen;
    m.receivedBytes = monthReceivedBytes;
    m.sentBytes = monthSentBytes;
    if (monthReceivedBytes || monthSentBytes)
        m.volumeYen = monthVolumeYen;
    return m;
}

QString StatusReport::text() const
{
    using namespace HistoryFormat;
    QString out;
    out += QStringLiteral("エントリ: %1\n").arg(entry);
    out += QStringLiteral("状態: %1\n")
               .arg(connected ? QStringLiteral("接続中") : QStringLiteral("未接続"));
    if (connected)
        out += QStringLiteral("今回: %1  電話 %2  プロバイダ %3  受信 %4  送信 %5\n")
                   .arg(time(seconds), yen(telephoneYen), yen(providerYen), volume(receivedBytes),
                        volume(sentBytes));
    out += QStringLiteral("%1: %2  %3回  電話 %4  プロバイダ %5（基本料込 %6）  受信 %7  送信 %8\n")
               .arg(HistoryFormat::month(month, true), time(monthSeconds), count(monthCount),
                    yen(monthTelephoneYen), yen(monthProviderYen), yen(monthProviderWithBaseYen),
                    volume(monthReceivedBytes), volume(monthSentBytes));
    if (allowanceBytes)
        out += QStringLiteral("通信量の残り: %1（%2 のうち）  残り1日あたり %3  超過料金 %4\n")
                   .arg(volume(allowanceLeftBytes), volume(allowanceBytes),
                        volume(allowanceLeftPerDayBytes), yen(monthVolumeYen));
    return out;
}
