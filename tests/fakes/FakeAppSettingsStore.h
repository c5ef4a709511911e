/*
 * Keeps settings in a hash from the lower-cased "app\section" to lower-cased keys and their text,
 * so every lookup ignores letter case. Tests fill it with set and addSection, steer the overrides
 * through loadError, busy, deleteFails and onLoad, then check loads and deleted.
 */
#pragma once

#include "platform/AppSettingsStore.h"

#include <QHash>
#include <QStringList>
#include <functional>

// The settings store in memory. Names match without regard to letter case.
class FakeAppSettingsStore final : public AppSettingsStore {
public:
    void set(const QString& app, const QString& section, const QString& key, const QString& text)
    {
        sections[path(app, section)].insert(key.toLower(), text);
    }
    // The index operator creates an empty section, so hasSection turns true while value still
    // finds no key.
    void addSection(const QString& app, const QString& section) { sections[path(app, section)]; }

    QString location() const override { return QStringLiteral("fake store"); }
    bool load() override
    {
        // Counted before onLoad runs, so onLoad sees this call included.
        ++loads;
        if (onLoad)
            onLoad();
        // An empty loadError means success.
        return loadError.isEmpty();
    }
    QString error() const override { return loadError; }
    bool hasSection(const QString& app, const QString& section) const override
    {
        return sections.contains(path(app, section));
    }
    std::optional<QString> value(const QString& app, const QString& section,
                                 const QString& key) const override
    {
        const auto s = sections.constFind(path(app, section));
        if (s == sections.cend() || !s->contains(key.toLower()))
            return std::nullopt;
        return s->value(key.toLower());
    }
    QString busyReason() const override { return busy; }
    bool deleteSection(const QString& app, const QString& section) override
    {
        // Recorded before the failure check, so failed attempts are listed too, in the caller's
        // letter case.
        deleted.append(app + u'\\' + section);
        if (deleteFails)
            return false;
        sections.remove(path(app, section));
        return true;
    }

    QHash<QString, QHash<QString, QString>> sections; // "app\section" in lower case
    QString loadError;
    QString busy;
    bool deleteFails = false;
    int loads = 0;
    std::function<void()> onLoad; // runs inside load(), in whatever thread loads
    QStringList deleted;

private:
    static QString path(const QString& app, const QString& section)
    {
        return (app + u'\\' + section).toLower();
    }
};
