#include "platform/xdg/DesktopEntryFile.h"

DesktopEntryFile::DesktopEntryFile(const QByteArray& content)
{
    Group* current = nullptr;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated header returns to the same group, so its later keys join the earlier
            // ones.
            current = &m_groups[line.mid(1, line.size() - 2)];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // A line with no '=', or one starting with '=', has no key and is dropped.
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // A key already set in this group keeps its first value and its first place in the order.
        if (current->values.contains(key))
            continue;
        current->order.append(key);
        current->values.insert(key, line.mid(eq + 1).trimmed());
    }
}

QString DesktopEntryFile::raw(const QString& group, const QString& key) const
{
    const auto g = m_groups.constFind(group);
    return g == m_groups.cend() ? QString() : g->values.value(key);
}

QString DesktopEntryFile::string(const QString& group, const QString& key) const
{
    return unescape(raw(group, key));
}

QStringList DesktopEntryFile::list(const QString& group, const QString& key) const
{
    QStringList out;
    QString item;
    const QString value = raw(group, key);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // An escaped ';' becomes a literal ';' in the item, while any other escape keeps its
        // backslash for unescape. Example: a\;b;c\sd gives "a;b" and "c d".
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            if (next != u';')
                item += c; // other escapes are resolved with the item
            item += next;
        } else if (c == u';') {
            // Empty items, as from ";;" or a trailing ';', are skipped.
            if (!item.isEmpty())
                out.append(unescape(item));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.isEmpty())
        out.append(unescape(item));
    return out;
}

bool DesktopEntryFile::boolean(const QString& group, const QString& key) const
{
    // Only the exact text "true" counts; "True" or "1" read as false.
    return raw(group, key) == QStringLiteral("true");
}

QStringList DesktopEntryFile::keys(const QString& group) const
{
    // value() of a missing group yields an empty Group, so the list is empty.
    return m_groups.value(group).order;
}

QString DesktopEntryFile::unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end is copied as it stands.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default: // not an escape of this syntax: kept as written
            out += c;
            out += next;
        }
    }
    return out;
}
