/*
 * Converts the metered link profiles to and from one settings text, escaping ids so that a ';'
 * inside one survives. For example, {a,"x;y"},{b,"z"} becomes "a:x\;y;b:z" and parses back to the
 * same profiles.
 */
#include "core/MeteredLinksText.h"

namespace MeteredLinksText {

QString format(const std::vector<LinkProfile>& profiles)
{
    QString text;
    for (const LinkProfile& p : profiles) {
        if (!text.isEmpty())
            text += u';';
        text += p.uuid + u':';
        for (const QChar c : p.id) {
            if (c == u';' || c == u'\\')
                text += u'\\';
            text += c;
        }
    }
    return text;
}

std::vector<LinkProfile> parse(const QString& text)
{
    std::vector<LinkProfile> profiles;
    QString item;
    const auto take = [&] {
        const qsizetype colon = item.indexOf(u':');
        // colon > 0 drops an item with no ':' or with an empty uuid; an empty text gives no
        // profiles.
        if (colon > 0)
            profiles.push_back({item.left(colon), item.mid(colon + 1)});
        item.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash takes the next character as it is; a backslash as the text's last character
        // is kept as an ordinary character.
        if (c == u'\\' && i + 1 < text.size())
            item += text.at(++i);
        else if (c == u';')
            take();
        else
            item += c;
    }
    take();
    return profiles;
}

} // namespace MeteredLinksText
