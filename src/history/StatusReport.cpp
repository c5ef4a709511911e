/*
 * Turns the running program's status into one compact JSON line, reads such a line back, and
 * renders it as Japanese text lines for a person. json() and fromJson() mirror each other field
 * for field, so a name written under one key is read from the same key. The helpers in the
 * anonymous namespace convert in both directions: optional byte counts become a number or null,
 * and moments become ISO-style text. fromJson tolerates missing or mistyped fields. PlanStatus::of
 * fills a plan's entry from the accounting figures, and monthRecord turns the month totals into a
 * history row.
 */
#include "history/StatusReport.h"

#include "history/HistoryExport.h"
#include "history/HistoryFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An unknown figure is written as null rather than 0, so a reader can tell "not known" apart from
// zero bytes.
QJsonValue bytesValue(const std::optional<std::uint64_t>& v)
{
    return v ? QJsonValue(static_cast<qint64>(*v)) : QJsonValue(QJsonValue::Null);
}

// Null, a string, an absent key, a negative number or a fraction all give nullopt. toInteger(-1)
// returns -1 for a double that is not a whole number, so 1.5 is rejected the same way as -3.
std::optional<std::uint64_t> bytesOf(const QJsonValue& v)
{
    if (!v.isDouble() || v.toInteger(-1) < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(v.toInteger());
}

// Seconds in one day, used to step a prepaid span's end back to its last day.
constexpr std::int64_t kDay = 24 * 60 * 60;

// "2026-12-15T00:00:00" and "2026-12-24", as the ISO forms are written.
QJsonValue momentValue(const std::optional<DateTime>& v, bool dateOnly)
{
    if (!v)
        return QJsonValue(QJsonValue::Null);
    // The prepaid end is written as a date alone; the window's easing moment carries its time.
    QString text = dateOnly ? v->toDateText() : v->toText();
    // Slashes become dashes and the space between date and time becomes a T, so a text like
    // 2026/12/15 00:00:00 comes out as 2026-12-15T00:00:00.
    text.replace(u'/', u'-').replace(u' ', u'T');
    return text;
}

std::optional<DateTime> momentOf(const QJsonValue& v)
{
    // Only the T is turned back into a space; the dashes stay, so reading relies on
    // DateTime::parse taking dash-separated dates. A value that is not a string gives nullopt.
    return v.isString() ? DateTime::parse(v.toString().replace(u'T', u' ')) : std::nullopt;
}

QJsonObject planObject(const StatusReport::PlanStatus& p)
{
    QJsonObject o{
        {QStringLiteral("name"), p.name},
        {QStringLiteral("shape"),
         p.prepaid ? QStringLiteral("prepaid") : QStringLiteral("monthly")},
        {QStringLiteral("used_bytes"), bytesValue(p.usedBytes)},
        {QStringLiteral("allowance_bytes"), bytesValue(p.allowanceBytes)},
        {QStringLiteral("carried_bytes"), bytesValue(p.carriedBytes)},
        {QStringLiteral("bought_bytes"), bytesValue(p.boughtBytes)},
        {QStringLiteral("left_bytes"), bytesValue(p.leftBytes)},
        {QStringLiteral("left_per_day_bytes"), bytesValue(p.leftPerDayBytes)},
        {QStringLiteral("prepaid_end"), momentValue(p.prepaidLastDay, true)},
        {QStringLiteral("outside"), p.outside},
    };
    // The window stays null unless the plan has a rolling limit. The key is inserted either way,
    // so a reader finds null rather than an absent key.
    QJsonValue window(QJsonValue::Null);
    if (p.windowLimitBytes) {
        window = QJsonObject{
            {QStringLiteral("limit_bytes"), bytesValue(p.windowLimitBytes)},
            {QStringLiteral("used_bytes"), bytesValue(p.windowUsedBytes)},
            {QStringLiteral("eases"), momentValue(p.windowEases, false)},
            {QStringLiteral("frees_bytes"), bytesValue(p.windowFreesBytes)},
        };
    }
    o.insert(QStringLiteral("window"), window);
    return o;
}

StatusReport::PlanStatus planOf(const QJsonObject& o)
{
    StatusReport::PlanStatus p;
    p.name = o.value(QStringLiteral("name")).toString();
    // Any shape text other than "prepaid", an absent one included, reads as monthly.
    p.prepaid = o.value(QStringLiteral("shape")).toString() == QStringLiteral("prepaid");
    // Figures that PlanStatus holds as plain integers fall back to 0 when null or missing; the
    // optional ones keep nullopt.
    p.usedBytes = bytesOf(o.value(QStringLiteral("used_bytes"))).value_or(0);
    p.allowanceBytes = bytesOf(o.value(QStringLiteral("allowance_bytes")));
    p.carriedBytes = bytesOf(o.value(QStringLiteral("carried_bytes"))).value_or(0);
    p.boughtBytes = bytesOf(o.value(QStringLiteral("bought_bytes"))).value_or(0);
    p.leftBytes = bytesOf(o.value(QStringLiteral("left_bytes")));
    p.leftPerDayBytes = bytesOf(o.value(QStringLiteral("left_per_day_bytes")));
    p.prepaidLastDay = momentOf(o.value(QStringLiteral("prepaid_end")));
    p.outside = o.value(QStringLiteral("outside")).toBool();
    // A missing or non-object window gives an empty object. windowLimitBytes then reads as nullopt
    // and the other window figures as 0.
    const QJsonObject w = o.value(QStringLiteral("window")).toObject();
    p.windowLimitBytes = bytesOf(w.value(QStringLiteral("limit_bytes")));
    p.windowUsedBytes = bytesOf(w.value(QStringLiteral("used_bytes"))).value_or(0);
    p.windowEases = momentOf(w.value(QStringLiteral("eases")));
    p.windowFreesBytes = bytesOf(w.value(QStringLiteral("frees_bytes"))).value_or(0);
    return p;
}

int monthOf(const QString& id)
{
    // "yyyy-mm"
    if (id.size() != 7 || id[4] != u'-')
        return 0;
    // "2024-03" gives 2024 * 100 + 3 = 202403. A wrong length or a missing dash gives 0, the same
    // as the struct's default month; non-digit parts also read as 0 through toInt.
    return id.left(4).toInt() * 100 + id.mid(5).toInt();
}

} // namespace

StatusReport::PlanStatus StatusReport::PlanStatus::of(const Plan& plan, const QString& name,
                                                      std::uint64_t used,
                                                      const PlanFigures& figures,
                                                      const RollingWindow& window)
{
    PlanStatus p;
    p.name = name;
    p.prepaid = plan.shape == Plan::Shape::Prepaid;
    p.usedBytes = used;
    // A plan without a positive allowance reports neither allowance nor left, both null, rather
    // than zeros.
    if (figures.allowance > 0) {
        p.allowanceBytes = figures.allowance;
        p.leftBytes = figures.left;
    }
    p.carriedBytes = figures.carried;
    p.boughtBytes = figures.bought;
    p.leftPerDayBytes = figures.leftPerDay;
    // The window figures are only filled with a positive limit, which is what planObject tests to
    // write the window or null.
    if (window.limit > 0) {
        p.windowLimitBytes = window.limit;
        p.windowUsedBytes = window.used;
        p.windowEases = window.eases;
        p.windowFreesBytes = window.frees;
    }
    if (p.prepaid)
        p.prepaidLastDay = figures.periodEnd.addSeconds(-kDay);
    p.outside = figures.outside;
    return p;
}

QByteArray StatusReport::json() const
{
    // All counts are signed 64-bit, so they go into JSON as qint64; the byte figures go through
    // bytesValue so unknown ones become null.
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
    QJsonArray planList;
    for (const PlanStatus& p : plans)
        planList.append(planObject(p));
    QJsonObject o{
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
    // A report made without the plans (none counted yet) keeps the fields of before.
    if (!planList.isEmpty())
        o.insert(QStringLiteral("plans"), planList);
    // The compact form has no line breaks, which keeps the whole report on one line, as fromJson
    // expects.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<StatusReport> StatusReport::fromJson(const QByteArray& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    // Invalid JSON, or JSON that is not an object, gives nullopt. Past this point every field
    // falls back to a default instead of failing.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // A missing "connection" or "month" object gives an empty object, so its figures read as 0 or
    // nullopt.
    const QJsonObject c = o.value(QStringLiteral("connection")).toObject();
    const QJsonObject m = o.value(QStringLiteral("month")).toObject();
    StatusReport r;
    r.home = o.value(QStringLiteral("home")).toString();
    r.entry = o.value(QStringLiteral("entry")).toString();
    r.connected = o.value(QStringLiteral("state")).toString() == QStringLiteral("connected");
    // toInteger gives 0 for a missing or non-numeric value.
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
    // With no "plans" array the list stays empty. An element that is not an object becomes a plan
    // of defaults.
    for (const QJsonValue& p : o.value(QStringLiteral("plans")).toArray())
        r.plans.push_back(planOf(p.toObject()));
    return r;
}

MonthRecord StatusReport::monthRecord() const
{
    MonthRecord m;
    m.month = month;
    // Marks the row as the running month rather than a closed one.
    m.inProgress = true;
    m.seconds = monthSeconds;
    m.count = monthCount;
    m.telephoneYen = monthTelephoneYen;
    m.providerYen = monthProviderYen;
    m.providerWithBaseYen = monthProviderWithBaseYen;
    m.receivedBytes = monthReceivedBytes;
    m.sentBytes = monthSentBytes;
    // The volume charge is only carried over when some volume is known. Otherwise volumeYen keeps
    // the value MonthRecord gives it.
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
    // The running connection's line only appears while connected; its figures would be stale
    // otherwise.
    if (connected)
        out += QStringLiteral("今回: %1  電話 %2  プロバイダ %3  受信 %4  送信 %5\n")
                   .arg(time(seconds), yen(telephoneYen), yen(providerYen), volume(receivedBytes),
                        volume(sentBytes));
    // The month line is printed whether or not anything was counted. HistoryFormat's formatters
    // handle unknown byte figures.
    out += QStringLiteral("%1: %2  %3回  電話 %4  プロバイダ %5（基本料込 %6）  受信 %7  送信 %8\n")
               .arg(HistoryFormat::month(month, true), time(monthSeconds), count(monthCount),
                    yen(monthTelephoneYen), yen(monthProviderYen), yen(monthProviderWithBaseYen),
                    volume(monthReceivedBytes), volume(monthSentBytes));
    // The allowance line appears only with a volume plan, that is, when allowanceBytes holds a
    // value.
    if (allowanceBytes)
        out += QStringLiteral("通信量の残り: %1（%2 のうち）  残り1日あたり %3  超過料金 %4\n")
                   .arg(volume(allowanceLeftBytes), volume(allowanceBytes),
                        volume(allowanceLeftPerDayBytes), yen(monthVolumeYen));
    return out;
}
