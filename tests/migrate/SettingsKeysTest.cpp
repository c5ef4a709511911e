// The key tables drive Tessa's loads and saves and Tessamove's writer: a key
// Tessa saves must be read back by its load, and what Tessamove writes must be
// what Tessa reads.
#include "settings/SettingsKeys.h"
#include "accounting/PlanStore.h"
#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "common/DateTime.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"
#include "log/c_Log.h"
#include "migrate/md_INI.h"
#include "migrate/md_Reg.h"
#include "shell/c_ShellExec.h"
#include "support/FakeInfoPopups.h"
#include "ui/vx3defmd.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace K = SettingsKeys;

// The DEF keys of the views and the controller, which these tests do not build.
bool ownedByTheViews(const K::Section& section, int id)
{
    // Only DEF keys count as the views', and NoSplash, PerUser and Now are exceptions that the
    // options built here handle.
    return &section == &K::Def::kSection && id != K::Def::NoSplash && id != K::Def::PerUser &&
           id != K::Def::Now;
}

// Keys Tessa reads at start and writes back at its end.
bool readAndSaved(const K::Section& section, int id)
{
    // Keys written only by migration, moments and keys the views own are left out, because a run
    // without views neither reads nor saves them.
    const K::Key& key = section[id];
    return key.write != K::Write::MigrationOnly && key.kind != K::Kind::Moment &&
           !ownedByTheViews(section, id);
}

// Searches section by section by Latin-1 name, and returns nullptr when either the section or the
// key is not found.
const K::Key* findKey(const QString& section, const QString& key)
{
    for (const K::Section* s : K::kSections) {
        if (QString::fromLatin1(s->name) != section)
            continue;
        for (const K::Key& k : s->keys)
            if (QString::fromLatin1(k.name) == key)
                return &k;
    }
    return nullptr;
}

const K::Section* findSection(const QString& name)
{
    for (const K::Section* s : K::kSections)
        if (QString::fromLatin1(s->name) == name)
            return s;
    return nullptr;
}

class SettingsKeysTest : public ::testing::Test {
protected:
    QString appDir = QStringLiteral("/opt/tessa/");
    QString file = appDir + QStringLiteral("tsDef.ini");
    FakePlatform fake;
    AppOptionsRecord options;
    // The store takes options.UserDEF by reference at construction. options is declared above
    // store, so it exists first.
    SettingsStore store{fake.profile, appDir, QStringLiteral("taro"), options.UserDEF};
    FakeInfoPopups popups{fake.clock};

    QString stored(const QString& section, const QString& key)
    {
        // "<missing>" tells an absent key apart from one stored empty.
        return fake.profile.read(file, section, key, QStringLiteral("<missing>"));
    }
    void put(const K::Section& section, int id, const QString& text)
    {
        // Stores the text as it is, with no conversion, so the loader sees exactly the sample.
        fake.profile.write(file, QString::fromLatin1(section.name),
                           QString::fromLatin1(section[id].name), text);
    }

    // One run of Tessa: every owner of a section reads its keys at start and
    // writes them at its end, in the order of the program's end.
    void runTessa()
    {
        // A fixed clock keeps dates and any closing logic the same on every run.
        fake.clock.set(DateTime::fromCivil(2026, 1, 5, 12, 0, 0));
        options.load(store);
        auto time = std::make_unique<c_Time>(store, fake.clock);
        auto tel = std::make_unique<c_CostTEL>(store, fake.clock, popups);
        auto prb = std::make_unique<c_CostPRB>(store, fake.clock, popups);
        auto alarm = std::make_unique<c_ConnTimeClose>(store, fake.clock, *tel, popups, [] {});
        // The log receives references to the time and both charge owners as its totals, so it is
        // built after them.
        auto log = std::make_unique<c_Log>(
            store, options, fake.clock, fake.profile, Codepage("UTF-8"),
            c_Log::Totals{*time, *tel, *prb}, [this](const QString& text, int style) {
                return vx3defmd::ApiMsgBox(fake.messageBox, text, style);
            });
        auto volume = std::make_unique<c_Volume>(
            store, options, fake.clock, fake.profile, [this](const QString& text, int style) {
                return vx3defmd::ApiMsgBox(fake.messageBox, text, style);
            });
        auto plan = std::make_unique<c_CostVOL>(store);
        auto shell = std::make_unique<c_ShellExec>(store, fake.shell, fake.urls, fake.messageBox);
        // Only writes from here on count: the plan page's apply and each owner's end.
        fake.profile.writes.clear();
        // The plan page's Apply, pressed with nothing changed.
        PlanStore plans(store, *plan, *volume);
        // Applying the plan page's own load must write the plan keys back unchanged.
        plans.apply(plans.load());
        time.reset();
        tel.reset();
        prb.reset();
        alarm.reset();
        log.reset();
        volume.reset();
        plan.reset();
        shell.reset();
        // The options are saved last, with the fixed moment as text.
        options.save(store, QStringLiteral("2026/01/05 12:00:00"));
    }

    // Tessa's writes in the common file, as "section|key".
    QSet<QString> written() const
    {
        // Profile writes are recorded as "file|section|key". Only those in the common file are
        // kept, with the path and its bar removed.
        QSet<QString> keys;
        for (const QString& w : fake.profile.writes)
            if (w.startsWith(file + u'|'))
                keys.insert(w.mid(file.size() + 1));
        return keys;
    }
};

// A stored text other than the key's default, that Tessa's reader accepts as it is.
QString sample(const K::Section& section, int id)
{
    const K::Key& key = section[id];
    const QString def = key.def ? QString::fromLatin1(key.def) : QString();
    switch (key.kind) {
    case K::Kind::Flag:
        // The per-user flag stays off: on, it would move every other key to another file.
        if (&section == &K::Def::kSection && id == K::Def::PerUser)
            return QStringLiteral("False");
        // A flag is always set to the opposite of its default, so a loader that ignored the file
        // would save the default and fail.
        return def == u"True" ? QStringLiteral("False") : QStringLiteral("True");
    case K::Kind::Whole:
    case K::Kind::Position:
        // The volume plan's choices have two and three values.
        if (&section == &K::Cvplan::kSection && id == K::Cvplan::Over)
            return QStringLiteral("1");
        if (&section == &K::Cvplan::kSection && id == K::Cvplan::Action)
            return QStringLiteral("2");
        if (&section == &K::Cvplan::kSection &&
            (id == K::Cvplan::Shape || id == K::Cvplan::EndMode))
            return QStringLiteral("1");
        if (&section == &K::Cvplan::kSection && id == K::Cvplan::RollDays)
            return QStringLiteral("5");
        // Other numbers are 11 plus the key's id, so key 3 gets "14" and each key's value differs.
        return QString::number(11 + id);
    case K::Kind::Real:
        // Key 2 gets "2.5", so the fraction must survive the reader.
        return QString::number(id) + QStringLiteral(".5");
    case K::Kind::Text:
        if (&section == &K::Ctclose::kSection && id == K::Ctclose::Unit)
            return QStringLiteral("s");
        if (&section == &K::Cvlink::kSection && id == K::Cvlink::Profiles)
            return QStringLiteral("u-1:Hotel;u-2:Dock");
        // A list of limit:price pairs in the form the plan reader parses.
        if (&section == &K::Cvplan::kSection && (id == K::Cvplan::Steps || id == K::Cvplan::Bought))
            return QStringLiteral("1000000000:980;3000000000:1980");
        if (&section == &K::Cvplans::kSection && id == K::Cvplans::Order)
            return QStringLiteral("1;3;2");
        if (&section == &K::Cvplans::kSection && id == K::Cvplans::Entries)
            return QStringLiteral("Dock:0;Hotel\\;Wi-Fi:3");
        return QStringLiteral("/srv/sample/") + QString::number(id);
    case K::Kind::Date:
        return QStringLiteral("2025/03/04 00:00:00");
    case K::Kind::Day:
        return QStringLiteral("2025/03/04");
    case K::Kind::Bytes:
        // From 2^53 + 1 on: a reader going through a double would lose the last digit.
        return QString::number(9007199254740993ULL + static_cast<unsigned>(id));
    case K::Kind::Elapsed:
        // The default moves by 90123 s, which is one day, 01:02:03.
        return DateTime::parse(def)->addSeconds(90123).toText();
    case K::Kind::Moment:
        // Moments are never sampled, because readAndSaved excludes them.
        break;
    }
    return {};
}

} // namespace

TEST_F(SettingsKeysTest, EveryKeyTessaSavesIsInItsTableAndIsReadBackByItsLoad)
{
    // Every key that Tessa reads and saves starts with a stored value that is not its default.
    for (const K::Section* s : K::kSections)
        for (const K::Key& k : s->keys)
            if (readAndSaved(*s, k.id))
                put(*s, k.id, sample(*s, k.id));

    runTessa();

    const QSet<QString> saved = written();
    for (const K::Section* s : K::kSections) {
        const QString section = QString::fromLatin1(s->name);
        for (const K::Key& k : s->keys) {
            if (!readAndSaved(*s, k.id))
                continue;
            const QString key = QString::fromLatin1(k.name);
            SCOPED_TRACE((section + u'/' + key).toStdString());
            // Each such key must have been written and must still hold the sample, which shows
            // that the load read it and the save wrote it back.
            EXPECT_TRUE(saved.contains(section + u'|' + key)) << "not saved";
            EXPECT_EQ(stored(section, key), sample(*s, k.id)) << "not read back as stored";
        }
    }
    // Each key that Tessa writes must also appear in some table.
    for (const QString& w : saved) {
        const QString section = w.section(u'|', 0, 0);
        const QString key = w.section(u'|', 1);
        EXPECT_NE(findKey(section, key), nullptr) << "saved but in no table: " << w.toStdString();
    }
}

// Migrates a filled set of old settings, then checks that a run of Tessa reads every migrated key
// and saves it unchanged.
TEST_F(SettingsKeysTest, WhatTessamoveWritesTessaReadsAndSavesUnchanged)
{
    OldSettings old;
    old.ConTuinfo = true;
    old.ConTuinfoFRT = true;
    // The total is a date from 1900/01/03 plus 4:05:06 in seconds.
    old.Sum = {QDate(1900, 1, 3), 4 * 3600 + 5 * 60 + 6};
    old.Count = 42;
    old.Log = true;
    old.LogFN = QStringLiteral("/srv/old/conn.log");
    old.WndPos = true;
    old.MnthLog = true;
    old.StartUp = true;
    old.GetIP = true;
    old.T_Pop = true;
    old.BAdd = QStringLiteral("https://example.org/old");
    old.ArTime = 45;
    old.ArOpt = 2;
    old.Cs_Mode = 3;
    old.Cs_T_acm = 5;
    old.Cs_T_acpm = 20;
    old.Cs_T_inm = 22;
    old.Cs_T_edm = 7;
    old.Cs_T_mcm = 6;
    old.Cs_T_mcpm = 30;
    old.Cs_P_acm = 2;
    old.Cs_P_acpm = 15;
    old.Cs_P_aclm = 4000;
    old.Cs_P_bc = 2000;
    old.Cs_P_bclm = 20;
    old.Cs_P_infc = 9;
    old.Cs_P_edfc = 21;
    old.Cs_TEL = 1234;
    old.Cs_PRB = 567;
    // The closing date falls before the fixed clock's month.
    old.ODate = {QDate(2025, 12, 20), 0};
    old.CLOSEDtf = true;
    old.CLOSEDpf = true;
    old.CLOSEtsf = false;
    old.TCloseBL = false;
    old.PCloseBL = false;
    old.TCloseDay = 11;
    old.PCloseDay = 21;
    md_INI::SettingsFile target(fake.profile, appDir);
    // The moment text is what WriteIniSettings records as the time of migration.
    ASSERT_TRUE(md_INI::WriteIniSettings(target, old, QStringLiteral("2026/01/05 11:00:00")));

    QHash<QString, QString> migrated; // "section|key" -> text
    for (const QString& w : fake.profile.writes) {
        // All writes are done before this loop, so stored gives each key's final migrated text.
        const QString section = w.section(u'|', 1, 1);
        const QString key = w.section(u'|', 2);
        ASSERT_NE(findKey(section, key), nullptr) << "written but in no table: " << w.toStdString();
        migrated.insert(section + u'|' + key, stored(section, key));
    }

    runTessa();

    for (auto it = migrated.cbegin(); it != migrated.cend(); ++it) {
        const QString section = it.key().section(u'|', 0, 0);
        const QString key = it.key().section(u'|', 1);
        const K::Key* k = findKey(section, key);
        // The key and its section were both found when the write was checked, so neither lookup
        // can be null here.
        if (!readAndSaved(*findSection(section), k->id))
            continue;
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(stored(section, key), it.value());
    }
    // Tessa adds only the keys the earlier version had no value for: the
    // counted provider time and the data volume's sections, which it lacked.
    for (const QString& w : written()) {
        // These are the keys and sections that Tessa adds when they have no value yet.
        if (w == u"CPRB|LimitMem" || w.startsWith(u"CVOL|") || w.startsWith(u"CVPLAN|"))
            continue;
        EXPECT_TRUE(migrated.contains(w))
            << "Tessa saves a key Tessamove did not write: " << w.toStdString();
    }
}
