#include "platform/registry/RegistryText.h"

namespace {

QString stripCr(QString text)
{
    if (text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

} // namespace

namespace RegistryText {

QString Failure::text() const
{
    switch (kind) {
    case Escape:
        return QStringLiteral("%1 行目のエスケープが正しくありません。").arg(line);
    case Unclosed:
        return QStringLiteral("%1 行目の文字列が閉じていません。").arg(line);
    case Encoding:
        return QStringLiteral("%1 行目の文字コードが正しくありません。").arg(line);
    case CutShort:
        return QStringLiteral("ファイルが途中で切れています。");
    case Form:
        break;
    }
    return QStringLiteral("%1 行目の書式が正しくありません。").arg(line);
}

std::optional<std::vector<Line>> splitBytes(const QByteArray& bytes, QStringDecoder decoder,
                                            Failure* failure)
{
    std::vector<Line> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', at);
        const qsizetype end = nl < 0 ? bytes.size() : nl + 1;
        const QByteArray raw = bytes.mid(at, (nl < 0 ? bytes.size() : nl) - at);
        QString text = decoder.decode(raw);
        if (decoder.hasError()) {
            *failure = {Failure::Encoding, int(lines.size()) + 1};
            return std::nullopt;
        }
        lines.push_back({at, end, stripCr(std::move(text))});
        at = end;
    }
    return lines;
}

std::optional<std::vector<Line>> splitUtf16(const QByteArray& bytes, Failure* failure)
{
    if (bytes.size() % 2 != 0) {
        *failure = {Failure::CutShort, 0};
        return std::nullopt;
    }
    QStringDecoder decoder(QStringConverter::Utf16LE, QStringDecoder::Flag::Stateless);
    std::vector<Line> lines;
    qsizetype at = 2;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && !(bytes[end] == '\n' && bytes[end + 1] == '\0'))
            end += 2;
        const qsizetype next = end < bytes.size() ? end + 2 : end;
        QString text = decoder.decode(bytes.mid(at, end - at));
        if (decoder.hasError()) {
            *failure = {Failure::Encoding, int(lines.size()) + 1};
            return std::nullopt;
        }
        lines.push_back({at, next, stripCr(std::move(text))});
        at = next;
    }
    return lines;
}

} // namespace RegistryText
