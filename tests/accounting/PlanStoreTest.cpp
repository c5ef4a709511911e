/*
 * Tests PlanStore, which maps a PlanBook (plans in order plus a map from entry names to plan
 * positions) onto the settings file. Later plans live in CVPLAN<id> sections and the plan order
 * and entries in CVPLANS. The first plan's older values are kept by the c_CostVOL and c_Volume
 * objects, and its newer keys go in CVPLAN. Each fixture run mirrors a program run: start() builds
 * those objects, which read the file; PlanStore loads or applies; end() destroys them so they
 * save, then flushes. The cases cover every plan shape, an older single-plan file, damaged values,
 * unknown ids, escaped separators and a read that writes nothing.
 */
#include "accounting/PlanStore.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeProfile.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr std::uint64_t kMB = 1000 * 1000;
constexpr std::uint64_t kGB = 1000 * kMB;

DateTime day(int y, int m, int d)
{
    return DateTime::fromCivil(y, m, d);
}

// Every field a plan keeps in the settings file.
void expectSamePlan(const Plan& a, const Plan& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.allowance, b.allowance);
    EXPECT_EQ(a.allowanceInGB, b.allowanceInGB);
    EXPECT_EQ(a.fixedYen, b.fixedYen);
    EXPECT_EQ(a.closeIsLastDay, b.closeIsLastDay);
    EXPECT_EQ(a.closeDay, b.closeDay);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.prepaidEnd, b.prepaidEnd);
    EXPECT_EQ(a.days, b.days);
    EXPECT_EQ(a.until, b.until);
    EXPECT_EQ(a.over, b.over);
    EXPECT_EQ(a.blockMB, b.blockMB);
    EXPECT_EQ(a.blockYen, b.blockYen);
    EXPECT_EQ(a.capYen, b.capYen);
    // ASSERT stops this helper, not the test, before the loop can index rows the two plans do not
    // share; the same holds for bought.
    ASSERT_EQ(a.stepCount, b.stepCount);
    for (int i = 0; i < a.stepCount; ++i) {
        EXPECT_EQ(a.steps[i].upTo, b.steps[i].upTo) << "step " << i;
        EXPECT_EQ(a.steps[i].yen, b.steps[i].yen) << "step " << i;
    }
    EXPECT_EQ(a.carryOver, b.carryOver);
    EXPECT_EQ(a.carried, b.carried);
    ASSERT_EQ(a.bought.size(), b.bought.size());
    for (std::size_t i = 0; i < a.bought.size(); ++i) {
        EXPECT_EQ(a.bought[i].bytes, b.bought[i].bytes) << "bought " << i;
        EXPECT_EQ(a.bought[i].yen, b.bought[i].yen) << "bought " << i;
    }
    EXPECT_EQ(a.rolling.limit, b.rolling.limit);
    EXPECT_EQ(a.rolling.days, b.rolling.days);
    EXPECT_EQ(a.rolling.withToday, b.rolling.withToday);
    EXPECT_EQ(a.rolling.alarmPercent, b.rolling.alarmPercent);
    EXPECT_EQ(a.alarmPercent, b.alarmPercent);
    EXPECT_EQ(a.action, b.action);
    EXPECT_EQ(a.quietAtNight, b.quietAtNight);
}

class PlanStoreTest : public ::testing::Test {
protected:
    QString appDir = QStringLiteral("/opt/tessa/");
    QString file = appDir + QStringLiteral("tsDef.ini");
    FakeClock clock{DateTime::fromCivil(2026, 12, 14, 12)};
    FakeProfile profile;
    AppOptionsRecord options;
    // The store gets the options' UserDEF flag, so it follows the same options record the c_Volume
    // below is given.
    SettingsStore store{profile, appDir, QStringLiteral("taro"), options.UserDEF};
    std::unique_ptr<c_CostVOL> cost;
    std::unique_ptr<c_Volume> volume;

    // A run of the program: its objects read the file at their start.
    void start()
    {
        cost = std::make_unique<c_CostVOL>(store);
        // The message callback returns 0 and records nothing; these tests expect no prompts.
        volume = std::make_unique<c_Volume>(store, options, clock, profile,
                                            [](const QString&, int) { return 0; });
    }
    // ... and save their sections at their end.
    void end()
    {
        volume.reset();
        cost.reset();
        // Flushing comes last, because the two objects write their sections only as they are
        // destroyed.
        store.FlushIni();
    }
    PlanBook load()
    {
        start();
        // The store is built over the live objects, so the first plan's values they read at
        // start() are part of the book.
        PlanBook book = PlanStore(store, *cost, *volume).load();
        end();
        return book;
    }
    void apply(const PlanBook& book)
    {
        start();
        PlanStore(store, *cost, *volume).apply(book);
        end();
    }
    void put(const QString& section, const QString& key, const QString& value)
    {
        profile.write(file, section, key, value);
    }
    QString stored(const QString& section, const QString& key)
    {
        return profile.read(file, section, key, QStringLiteral("<missing>"));
    }
};

// plan is a factory, so each call builds a fresh Plan; the round-trip test needs two independent
// copies.
struct ShapeCase {
    const char* name;
    Plan (*plan)();
};

Plan named(const char* name)
{
    Plan p;
    p.name = QString::fromUtf8(name);
    return p;
}

// Each case sets only the fields of its own shape and leaves every other field at its default.
const ShapeCase kShapes[] = {
    {"SpeedCut",
     [] {
         Plan p = named("ポケットWi-Fi");
         p.allowance = 7 * kGB;
         p.allowanceInGB = true;
         p.closeIsLastDay = false;
         p.closeDay = 20;
         p.alarmPercent = {50, 90};
         p.action = c_CostVOL::ForceDisconnect;
         p.quietAtNight = true;
         return p;
     }},
    {"PerBlock",
     [] {
         Plan p = named("ホテル");
         p.allowance = 1500 * kMB;
         p.fixedYen = 2980;
         p.over = c_CostVOL::PerBlock;
         p.blockMB = 500;
         p.blockYen = 550;
         p.capYen = 3000;
         return p;
     }},
    {"Steps",
     [] {
         Plan p = named("段階制");
         // Each step is {upTo bytes, yen}; three of the rows are used.
         p.steps[0] = {1 * kGB, 980};
         p.steps[1] = {3 * kGB, 1980};
         p.steps[2] = {20 * kGB, 3980};
         p.stepCount = 3;
         return p;
     }},
    {"CarryOverAndBought",
     [] {
         Plan p = named("スマホ");
         p.allowance = 20 * kGB;
         p.carryOver = true;
         // 1.2 GB carried over from an earlier month.
         p.carried = 1'200'000'000;
         p.bought = {{1 * kGB, 1100}, {500 * kMB, 550}};
         return p;
     }},
    {"Rolling",
     [] {
         Plan p = named("3日で10GB");
         p.allowance = 7 * kGB;
         p.rolling.limit = 10 * kGB;
         p.rolling.days = 3;
         p.rolling.withToday = false;
         p.rolling.alarmPercent = {70, 0};
         return p;
     }},
    {"PrepaidForDays",
     [] {
         Plan p = named("プリペイド");
         p.shape = Plan::Shape::Prepaid;
         p.allowance = 3 * kGB;
         p.fixedYen = 1500;
         p.start = day(2026, 12, 10);
         p.days = 30;
         return p;
     }},
    {"PrepaidUntil",
     [] {
         Plan p = named("旅行SIM");
         p.shape = Plan::Shape::Prepaid;
         p.allowance = 3 * kGB;
         p.start = day(2026, 12, 10);
         // The prepaid period ends on the date in until rather than after a count of days.
         p.prepaidEnd = Plan::PrepaidEnd::OnDate;
         p.until = day(2027, 1, 9);
         return p;
     }},
};

class PlanStoreShapes : public PlanStoreTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PlanStoreShapes, SavedAndLoadedBackAsTheFirstPlanAndAsAnother)
{
    PlanBook book;
    // A default PlanBook already holds one plan; the case fills that slot, which is stored as the
    // first plan.
    book.plans[0] = GetParam().plan();
    Plan other = GetParam().plan();
    // Id 5 is stored in CVPLAN5; the name suffix keeps the two plans apart when compared.
    other.id = 5;
    other.name += QStringLiteral("2");
    book.plans.push_back(other);
    apply(book);

    const PlanBook loaded = load();
    ASSERT_EQ(loaded.plans.size(), 2u);
    {
        SCOPED_TRACE("first plan");
        expectSamePlan(loaded.plans[0], book.plans[0]);
    }
    {
        SCOPED_TRACE("plan 5");
        expectSamePlan(loaded.plans[1], other);
    }
}

// Each instance is named after its case, e.g.
// PlanStore/PlanStoreShapes.SavedAndLoadedBackAsTheFirstPlanAndAsAnother/Steps.
INSTANTIATE_TEST_SUITE_P(PlanStore, PlanStoreShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanStoreTest, AFileOfOnePlanIsThatPlanForEveryEntryAndIsSavedBackUnchanged)
{
    // The file as the program saved it before plans: a plan and its month.
    start();
    // The file is written only through the legacy setters, as it was before plans existed.
    cost->set_AllowMB(7000);
    cost->set_AllowGB(true);
    cost->set_OverMode(c_CostVOL::PerBlock);
    cost->set_BlockYen(1000);
    cost->set_AlarmPercent(0, 60);
    volume->set_CloseIsLastDay(false);
    volume->set_CloseDay(15);
    end();
    // These exact bytes are compared at the end: loading and applying a single-plan book must
    // change nothing in the file.
    const QByteArray before = profile.files.value(file);
    ASSERT_FALSE(before.isEmpty());

    start();
    PlanStore plans(store, *cost, *volume);
    const PlanBook book = plans.load();
    ASSERT_EQ(book.plans.size(), 1u);
    const Plan& plan = book.plans[0];
    EXPECT_EQ(plan.id, 1);
    EXPECT_EQ(plan.allowance, 7 * kGB);
    EXPECT_TRUE(plan.allowanceInGB);
    EXPECT_EQ(plan.over, c_CostVOL::PerBlock);
    EXPECT_EQ(plan.blockYen, 1000);
    EXPECT_EQ(plan.alarmPercent[0], 60);
    EXPECT_FALSE(plan.closeIsLastDay);
    EXPECT_EQ(plan.closeDay, 15);
    EXPECT_EQ(plan.shape, Plan::Shape::Monthly);
    EXPECT_EQ(plan.stepCount, 0);
    EXPECT_TRUE(book.entryPlan.isEmpty());
    // With no entries stored, every entry name, the empty one included, maps to position 0, the
    // first plan.
    for (const char* entry : {"ppp0", "スマホ", ""})
        EXPECT_EQ(book.planOf(QString::fromUtf8(entry)), 0) << entry;
    plans.apply(book);
    end();
    EXPECT_EQ(profile.files.value(file), before);
}

TEST_F(PlanStoreTest, DamagedValuesReadAsTheirDefaults)
{
    put("CVPLANS", "Order", "1;2");
    // Every value below is malformed or out of range (a step without yen, 1e9, month 13, 8 days);
    // each must load as the Plan default.
    for (const QString section : {"CVPLAN", "CVPLAN2"}) {
        put(section, "Shape", "2");
        put(section, "Price", "-5");
        put(section, "Steps", "1000:10;2000");
        put(section, "Carry", "maybe");
        put(section, "Carried", "-1");
        put(section, "Bought", "1000:x");
        put(section, "RollBytes", "1e9");
        put(section, "RollDays", "8");
        put(section, "RollToday", "sometimes");
        put(section, "RollAlarm1", "1000");
        put(section, "RollAlarm2", "-1");
        put(section, "Start", "2026/13/01");
        put(section, "EndMode", "3");
        put(section, "Days", "0");
        put(section, "Until", "someday");
    }
    put("CVPLAN2", "AllowMB", "-7");
    put("CVPLAN2", "Over", "2");
    put("CVPLAN2", "BlockMB", "0");
    put("CVPLAN2", "BlockYen", "-1");
    put("CVPLAN2", "Alarm1", "1000");
    put("CVPLAN2", "DOpt", "3");
    // Plan 2's closing day is kept in CVOL2; 40 is rejected, leaving -1.
    put("CVOL2", "CloseDay", "40");
    // More steps than a plan has rows.
    put("CVPLAN", "Steps", "1:1;2:2;3:3;4:4;5:5;6:6;7:7");

    const PlanBook book = load();
    ASSERT_EQ(book.plans.size(), 2u);
    Plan first;
    first.closeDay = -1; // no closing day stored: the month end's
    {
        SCOPED_TRACE("first plan");
        expectSamePlan(book.plans[0], first);
    }
    Plan second = first;
    second.id = 2;
    {
        SCOPED_TRACE("plan 2");
        expectSamePlan(book.plans[1], second);
    }
}

TEST_F(PlanStoreTest, PlansAndEntriesOfUnknownIdsAreLeftOut)
{
    // Expected order 1, 3, 2, 8: 0, x, -4 and the repeated 3 are dropped, 9 is dropped despite its
    // CVPLAN9 section, and 8 is kept without one.
    put("CVPLANS", "Order", "1;3;9;0;x;3;2;-4;8");
    // a:9 and d:1 are dropped and so fall back to position 0; e, f:x and the empty name are
    // dropped; c:0 becomes kNoPlan.
    put("CVPLANS", "Entries", "a:9;b:3;c:0;d:1;e;f:x;:2;g:8");
    put("CVPLAN3", "Name", "three");
    put("CVPLAN9", "Name", "nine");

    const PlanBook book = load();
    ASSERT_EQ(book.plans.size(), 4u);
    EXPECT_EQ(book.plans[0].id, 1);
    EXPECT_EQ(book.plans[1].id, 3);
    EXPECT_EQ(book.plans[1].name, "three");
    EXPECT_EQ(book.plans[2].id, 2);
    EXPECT_EQ(book.plans[3].id, 8);
    // Values are positions in book.plans: id 3 sits at position 1 and id 8 at position 3.
    const QHash<QString, int> expected{{"b", 1}, {"c", PlanBook::kNoPlan}, {"g", 3}};
    EXPECT_EQ(book.entryPlan, expected);
    EXPECT_EQ(book.planOf("a"), 0);
    EXPECT_EQ(book.planOf("d"), 0);
}

TEST_F(PlanStoreTest, EntryAndPlanNamesWithTheSeparatorsRoundTrip)
{
    PlanBook book;
    book.plans[0].name = QStringLiteral("a;b:c\\d");
    Plan second = named("x\\;y");
    second.id = 4;
    book.plans.push_back(second);
    // Position 1 is the second plan, stored under id 4; kNoPlan is stored as 0.
    book.entryPlan = {{"hotel;wifi", PlanBook::kNoPlan},
                      {"usb:tether", 1},
                      {"back\\slash", 1},
                      {"end\\", PlanBook::kNoPlan},
                      {"first", 0}};
    apply(book);

    // By hand: sorted, each separator and backslash of a name escaped, and
    // an entry of the first plan not listed.
    EXPECT_EQ(stored("CVPLANS", "Entries"),
              "back\\\\slash:4;end\\\\:0;hotel\\;wifi:0;usb\\:tether:4");
    // The order lists plan ids, not positions.
    EXPECT_EQ(stored("CVPLANS", "Order"), "1;4");
    const PlanBook loaded = load();
    ASSERT_EQ(loaded.plans.size(), 2u);
    EXPECT_EQ(loaded.plans[0].name, book.plans[0].name);
    EXPECT_EQ(loaded.plans[1].name, second.name);
    // An entry of the first plan is not stored, so it loads back absent; planOf still gives 0 for
    // it.
    QHash<QString, int> expected = book.entryPlan;
    expected.remove("first");
    EXPECT_EQ(loaded.entryPlan, expected);
}

TEST_F(PlanStoreTest, AValueBackAtItsDefaultIsWrittenOnceTheFileHoldsTheKey)
{
    PlanBook book;
    book.plans[0].name = QStringLiteral("ポケットWi-Fi");
    book.plans[0].rolling.limit = 10 * kGB;
    apply(book);
    // Only the value that differs from the default is written; RollDays stays absent.
    EXPECT_EQ(stored("CVPLAN", "RollBytes"), "10000000000");
    EXPECT_EQ(stored("CVPLAN", "RollDays"), "<missing>");

    book.plans[0].rolling.limit = 0;
    apply(book);
    // Once the key exists, going back to the default writes "0" so the old 10 GB cannot be read
    // again.
    EXPECT_EQ(stored("CVPLAN", "RollBytes"), "0");
    EXPECT_EQ(load().plans[0].rolling.limit, 0u);
}

// The readers of the records read the book without the objects that own the
// first plan (they save at their end): nothing is written, the later plans
// and the entries are as load gives them, the first plan has its new keys and
// leaves the values of before at their defaults.
TEST_F(PlanStoreTest, ReadGivesTheBookWithoutWriting)
{
    PlanBook book;
    // kShapes[3] is CarryOverAndBought and kShapes[4] is Rolling.
    book.plans[0] = kShapes[3].plan();
    Plan second = kShapes[4].plan();
    second.id = 5;
    second.closeIsLastDay = false;
    second.closeDay = 9;
    book.plans.push_back(second);
    book.entryPlan.insert(QStringLiteral("usb"), 1);
    book.entryPlan.insert(QStringLiteral("hotel"), PlanBook::kNoPlan);
    apply(book);
    const PlanBook loaded = load();
    // The log and the flush count are cleared after setup, so only read()'s own writes and flushes
    // are counted.
    profile.writes.clear();
    profile.flushes = 0;

    // read is static and takes only the store, without c_CostVOL or c_Volume.
    const PlanBook read = PlanStore::read(store);
    EXPECT_EQ(profile.writes, QStringList());
    EXPECT_EQ(profile.flushes, 0);
    ASSERT_EQ(read.plans.size(), 2u);
    expectSamePlan(read.plans[1], loaded.plans[1]);
    EXPECT_EQ(read.entryPlan, loaded.entryPlan);
    const Plan& first = read.plans[0];
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.name, QStringLiteral("スマホ"));
    EXPECT_TRUE(first.carryOver);
    EXPECT_EQ(first.bought.size(), 2u);
    EXPECT_EQ(first.allowance, 0u); // c_CostVOL's
    // Through c_CostVOL the same first plan does load its 20 GB allowance.
    EXPECT_EQ(loaded.plans[0].allowance, 20 * kGB);
}

} // namespace
