#pragma once

#include "common/DateTime.h"
#include "core/SettingsStore.h"
#include "core/ValueText.h"
#include "settings/SettingsKeys.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

// Binds keys of a section table to an owner's members, so that the owner's
// load and save walk the table: keys are read and written in the table's
// order, by the kind of the member. The kinds and members that go together:
// flag bool, whole number std::int32_t, real number double, text QString,
// elapsed time std::int64_t seconds, byte count std::uint64_t, and day
// std::optional<DateTime>: nothing when none is stored, for the owner to work
// out after the load (its default may depend on other keys or on today).
template <class Owner> struct SettingsField {
    using Member = std::variant<bool Owner::*, std::int32_t Owner::*, double Owner::*,
                                QString Owner::*, std::int64_t Owner::*, std::uint64_t Owner::*,
                                std::optional<DateTime> Owner::*>;
    using DefaultFn = QString (*)(const SettingsStore&);

    constexpr SettingsField(int fieldId, Member fieldMember) : id(fieldId), member(fieldMember) {}
    constexpr SettingsField(int fieldId, Member fieldMember, DefaultFn fn)
        : id(fieldId), member(fieldMember), computedDefault(fn), hasComputedDefault(true)
    {
    }

    int id;
    Member member;
    // The default of a key whose table gives none.
    DefaultFn computedDefault = nullptr;
    // Known at compile time: a function's address is not a constant to compare
    // with null in every build (the sanitizers' builds refuse it).
    bool hasComputedDefault = false;
};

namespace SettingsFields {

inline QString sectionName(const SettingsKeys::Section& section)
{
    return QString::fromLatin1(section.name);
}

inline QString keyName(const SettingsKeys::Section& section, int id)
{
    return QString::fromLatin1(section[id].name);
}

constexpr bool fits(SettingsKeys::Kind kind, std::size_t alternative)
{
    using SettingsKeys::Kind;
    constexpr Kind kinds[] = {Kind::Flag,    Kind::Whole, Kind::Real, Kind::Text,
                              Kind::Elapsed, Kind::Bytes, Kind::Day};
    return kinds[alternative] == kind;
}

// The fields follow the table's order, each member has its key's kind, a key
// without a default (but a day) has one worked out, and no key is bound that
// Tessa leaves alone.
template <class Owner, std::size_t N>
constexpr bool bindable(const SettingsKeys::Section& section,
                        const std::array<SettingsField<Owner>, N>& fields)
{
    int last = -1;
    for (const auto& f : fields) {
        if (f.id <= last || f.id >= static_cast<int>(section.keys.size()))
            return false;
        last = f.id;
        const SettingsKeys::Key& key = section[f.id];
        const bool worksOut = key.def == nullptr && key.kind != SettingsKeys::Kind::Day;
        if (!fits(key.kind, f.member.index()) || worksOut != f.hasComputedDefault ||
            key.write == SettingsKeys::Write::MigrationOnly)
            return false;
    }
    return true;
}

template <class Owner>
QString defaultText(const SettingsStore& store, const SettingsKeys::Key& key,
                    const SettingsField<Owner>& field)
{
    return key.def ? QString::fromLatin1(key.def) : field.computedDefault(store);
}

template <class Owner, std::size_t N>
void load(const SettingsStore& store, const SettingsKeys::Section& section,
          const std::array<SettingsField<Owner>, N>& fields, Owner& owner)
{
    const QString sectionText = sectionName(section);
    for (const auto& f : fields) {
        const SettingsKeys::Key& key = section[f.id];
        const QString name = keyName(section, f.id);
        // Only for the kinds that have one: a day has none.
        const auto def = [&] { return defaultText(store, key, f); };
        // A stored text that cannot be converted counts as missing.
        std::visit(
            [&](auto member) {
                auto& value = owner.*member;
                using T = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    value = store.getFlag(sectionText, name, *ValueText::parseFlag(def()));
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    value = store.getWhole(sectionText, name, *ValueText::parseWhole(def()));
                } else if constexpr (std::is_same_v<T, double>) {
                    value = store.getReal(sectionText, name, *ValueText::parseNumber(def()));
                } else if constexpr (std::is_same_v<T, QString>) {
                    value = store.GetIniString(sectionText, name, def());
                } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                    value = store.getBytes(sectionText, name, *ValueText::parseBytes(def()));
                } else if constexpr (std::is_same_v<T, std::optional<DateTime>>) {
                    value = store.getDay(sectionText, name);
                } else {
                    const DateTime from = *DateTime::parse(def());
                    value = std::max<std::int64_t>(0, store.getDateTime(sectionText, name, from) -
                                                          from);
                }
            },
            f.member);
    }
}

template <class Owner, std::size_t N>
void save(SettingsStore& store, const SettingsKeys::Section& section,
          const std::array<SettingsField<Owner>, N>& fields, const Owner& owner)
{
    const QString sectionText = sectionName(section);
    for (const auto& f : fields) {
        const SettingsKeys::Key& key = section[f.id];
        const QString name = keyName(section, f.id);
        const bool flush = key.write == SettingsKeys::Write::ThenFlush;
        std::visit(
            [&](auto member) {
                const auto& value = owner.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    store.putFlag(sectionText, name, value, flush);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    store.putWhole(sectionText, name, value, flush);
                } else if constexpr (std::is_same_v<T, double>) {
                    store.putReal(sectionText, name, value, flush);
                } else if constexpr (std::is_same_v<T, QString>) {
                    store.PutIniString(sectionText, name, value, flush);
                } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                    store.putBytes(sectionText, name, value, flush);
                } else if constexpr (std::is_same_v<T, std::optional<DateTime>>) {
                    // A day its owner did not work out is left as stored.
                    if (value)
                        store.putDay(sectionText, name, *value, flush);
                } else {
                    const DateTime from = *DateTime::parse(defaultText(store, key, f));
                    store.putDateTime(sectionText, name, from.addSeconds(value), flush);
                }
            },
            f.member);
    }
}

} // namespace SettingsFields
