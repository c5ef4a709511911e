#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// A file in the freedesktop.org desktop-entry syntax (desktop entries,
// mimeapps.list): groups of key=value lines. Localised keys ("Name[ja]") are
// kept under their full name; of a key written twice in a group the first wins.
class DesktopEntryFile {
public:
    explicit DesktopEntryFile(const QByteArray& content);

    bool hasGroup(const QString& group) const { return m_groups.contains(group); }
    // The raw value, or an empty text when missing.
    QString raw(const QString& group, const QString& key) const;
    // A string value with its escapes (\s \n \t \r \\) resolved.
    QString string(const QString& group, const QString& key) const;
    // A list value split at unescaped ';', empty items dropped.
    QStringList list(const QString& group, const QString& key) const;
    bool boolean(const QString& group, const QString& key) const;
    // The keys of a group in the order they appear.
    QStringList keys(const QString& group) const;

    static QString unescape(const QString& value);

private:
    struct Group {
        QStringList order;
        QHash<QString, QString> values;
    };
    QHash<QString, Group> m_groups;
};
