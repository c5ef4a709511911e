#include "history/ConnLogLines.h"

#include "history/HistoryParse.h"
#include "platform/ini/Codepage.h"

#include <algorithm>

namespace ConnLogLines {

namespace {

constexpr qsizetype kMoment = 19;

// The fixed texts of a line in the file's character set. The line is matched
// byte by byte: its figures are ASCII digits, which no character set of
// Tessa's (UTF-8, CP932, EUC-JP) uses inside a multibyte character, so no
// line needs decoding.
struct Texts {
    QByteArray start, end, duration, total;
    explicit Texts(const Codepage& cp)
        : start(cp.encode(QStringLiteral("開始[ "))), end(cp.encode(QStringLiteral(" ]-終了[ "))),
          duration(cp.encode(QStringLiteral(" ] : 今回時間\u3000"))),
          total(cp.encode(QStringLiteral(" // 累計 : ")))
    {
    }
};

// Takes the expected bytes off the front of the line.
bool eat(QByteArrayView& line, const QByteArray& expected)
{
    if (!line.startsWith(expected))
        return false;
    line = line.sliced(expected.size());
    return true;
}

std::optional<DateTime> eatMoment(QByteArrayView& line)
{
    if (line.size() < kMoment)
        return std::nullopt;
    const auto m = HistoryParse::moment(line.first(kMoment), '/');
    line = line.sliced(kMoment);
    return m;
}

bool fill(QByteArrayView line, const Texts& t, ConnectionRecord& c)
{
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
        line = line.sliced(1, line.size() - 2);
    if (!eat(line, t.start))
        return false;
    const auto start = eatMoment(line);
    if (!start || !eat(line, t.end))
        return false;
    const auto end = eatMoment(line);
    if (!end || !eat(line, t.duration))
        return false;
    const qsizetype total = line.indexOf(t.total);
    if (total < 0)
        return false;
    const auto seconds = HistoryParse::duration(line.first(total));
    if (!seconds || !HistoryParse::duration(line.sliced(total + t.total.size())))
        return false;
    c.start = *start;
    c.end = *end;
    c.seconds = *seconds;
    return true;
}

bool blank(QByteArrayView line)
{
    for (const char ch : line)
        if (ch != ' ' && ch != '\t')
            return false;
    return true;
}

} // namespace

ConnectionsRead parse(const QByteArray& content, const Codepage& codepage)
{
    ConnectionsRead r;
    const Texts texts(codepage);
    // No line is shorter than its two moments and a line end: a file of
    // line ends alone reserves no record per byte.
    r.connections.reserve(static_cast<std::size_t>(
        std::min(content.count('\n') + 1, content.size() / (2 * kMoment + 1) + 1)));
    const QByteArrayView all(content);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype nl = all.indexOf('\n', pos);
        if (nl < 0)
            nl = all.size();
        QByteArrayView line = all.sliced(pos, nl - pos);
        pos = nl + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (blank(line))
            continue;
        ConnectionRecord c;
        if (fill(line, texts, c))
            r.connections.push_back(std::move(c));
        else
            ++r.skippedLines;
    }
    return r;
}

} // namespace ConnLogLines
