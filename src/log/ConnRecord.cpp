#include "log/ConnRecord.h"

#include <QStringList>

namespace ConnRecord {

namespace {

QString two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString bytes(const std::optional<std::uint64_t>& value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

QString path(const QString& logPath)
{
    const qsizetype slash = logPath.lastIndexOf(u'/');
    const qsizetype dot = logPath.lastIndexOf(u'.');
    const QString stem = dot > slash ? logPath.left(dot) : logPath;
    return stem + QStringLiteral(".csv");
}

QByteArray header()
{
    return QByteArrayLiteral(
        "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n");
}

QString field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString timeText(DateTime moment)
{
    return QString::number(moment.year()).rightJustified(4, u'0') + u'-' + two(moment.month()) +
           u'-' + two(moment.day()) + u' ' + two(moment.hour()) + u':' + two(moment.minute()) +
           u':' + two(moment.second());
}

QByteArray line(const Row& row)
{
    const QStringList fields{timeText(row.start),
                             timeText(row.end),
                             QString::number(row.seconds),
                             field(row.entry),
                             bytes(row.received),
                             bytes(row.sent),
                             QString::number(row.telephoneYen),
                             QString::number(row.providerYen)};
    return (fields.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

} // namespace ConnRecord
