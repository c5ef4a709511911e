#include "history/ConnLogLines.h"

#include "history/HistoryParse.h"
#include "platform/ini/Codepage.h"

namespace ConnLogLines {

namespace {

constexpr QStringView kStart = u"開始[ ";
constexpr QStringView kEnd = u" ]-終了[ ";
constexpr QStringView kDuration = u" ] : 今回時間\u3000";
constexpr QStringView kTotal = u" // 累計 : ";
constexpr qsizetype kMoment = 19;

// Takes the expected text off the front of the line.
bool eat(QStringView& line, QStringView expected)
{
    if (!line.startsWith(expected))
        return false;
    line = line.sliced(expected.size());
    return true;
}

std::optional<DateTime> eatMoment(QStringView& line)
{
    if (line.size() < kMoment)
        return std::nullopt;
    const auto m = HistoryParse::moment(line.first(kMoment), u'/');
    line = line.sliced(kMoment);
    return m;
}

bool fill(QStringView line, ConnectionRecord& c)
{
    if (line.size() >= 2 && line.front() == u'"' && line.back() == u'"')
        line = line.sliced(1, line.size() - 2);
    if (!eat(line, kStart))
        return false;
    const auto start = eatMoment(line);
    if (!start || !eat(line, kEnd))
        return false;
    const auto end = eatMoment(line);
    if (!end || !eat(line, kDuration))
        return false;
    const qsizetype total = line.indexOf(kTotal);
    if (total < 0)
        return false;
    const auto seconds = HistoryParse::duration(line.first(total));
    if (!seconds || !HistoryParse::duration(line.sliced(total + kTotal.size())))
        return false;
    c.start = *start;
    c.end = *end;
    c.seconds = *seconds;
    return true;
}

} // namespace

ConnectionsRead parse(const QByteArray& content, const Codepage& codepage)
{
    ConnectionsRead r;
    const QString text = codepage.decode(content);
    const QStringView all(text);
    r.connections.reserve(static_cast<std::size_t>(text.size() / 70 + 1));
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype nl = all.indexOf(u'\n', pos);
        if (nl < 0)
            nl = all.size();
        QStringView line = all.sliced(pos, nl - pos);
        pos = nl + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        ConnectionRecord c;
        if (fill(line, c))
            r.connections.push_back(std::move(c));
        else
            ++r.skippedLines;
    }
    return r;
}

} // namespace ConnLogLines
