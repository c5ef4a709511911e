/*
 * Moves a PlanBook between the settings and memory. read builds the book from the settings alone:
 * the first plan from the unnumbered plan section, the later plans from the order list and their
 * numbered plan and month sections, then the map of entries to plans. load adds the first plan's
 * allowance and alarm values from c_CostVOL and its closing from c_Volume. apply goes the other
 * way: it hands the first plan's values back to those two objects and writes the rest through
 * putIfChosen. Range-checked whole numbers fall back to their key's default when out of range.
 */
#include "accounting/PlanStore.h"

#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "core/SettingsFields.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

namespace Keys = SettingsKeys::Cvplan;
namespace ListKeys = SettingsKeys::Cvplans;
namespace MonthKeys = SettingsKeys::Cvol;

// Plan ids run from 1 to kMaxPlans; id 1 is the first plan, whose sections carry no number.
constexpr std::int32_t kFirstId = 1;
constexpr std::int32_t kLastId = Plan::kMaxPlans;
constexpr std::int32_t kMaxYen = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMaxDays = 9999;

// A plan's section values in the kinds of their keys.
struct PlanRecord {
    // Whole megabytes; readTodayKeys and recordOf convert to and from bytes.
    std::int32_t allowMB = 0;
    bool allowGB = false;
    std::int32_t over = 0;
    std::int32_t blockMB = 0;
    std::int32_t blockYen = 0;
    std::int32_t capYen = 0;
    std::int32_t alarm1 = 0;
    std::int32_t alarm2 = 0;
    std::int32_t action = 0;
    bool night = false;
    QString name;
    std::int32_t shape = 0;
    std::int32_t price = 0;
    QString steps;
    bool carryOver = false;
    std::uint64_t carried = 0;
    QString bought;
    std::uint64_t rollLimit = 0;
    std::int32_t rollDays = 0;
    bool rollToday = false;
    std::int32_t rollAlarm1 = 0;
    std::int32_t rollAlarm2 = 0;
    // Empty when the key holds no day; the Plan then holds a default DateTime.
    std::optional<DateTime> start;
    std::int32_t endMode = 0;
    std::int32_t days = 0;
    std::optional<DateTime> until;
};

using Field = SettingsField<PlanRecord>;
// The values the first plan keeps through c_CostVOL (its Raised keys are the alarm's).
constexpr auto kTodayFields = std::to_array<Field>({
    {Keys::AllowMB, &PlanRecord::allowMB},
    {Keys::AllowGB, &PlanRecord::allowGB},
    {Keys::Over, &PlanRecord::over},
    {Keys::BlockMB, &PlanRecord::blockMB},
    {Keys::BlockYen, &PlanRecord::blockYen},
    {Keys::CapYen, &PlanRecord::capYen},
    {Keys::Alarm1, &PlanRecord::alarm1},
    {Keys::Alarm2, &PlanRecord::alarm2},
    {Keys::Action, &PlanRecord::action},
    {Keys::QuietAtNight, &PlanRecord::night},
});
// Every plan keeps these in its own section, the first plan too; later plans keep kTodayFields
// beside them in the same section.
constexpr auto kPlanFields = std::to_array<Field>({
    {Keys::Name, &PlanRecord::name},
    {Keys::Shape, &PlanRecord::shape},
    {Keys::Price, &PlanRecord::price},
    {Keys::Steps, &PlanRecord::steps},
    {Keys::CarryOver, &PlanRecord::carryOver},
    {Keys::Carried, &PlanRecord::carried},
    {Keys::Bought, &PlanRecord::bought},
    {Keys::RollLimit, &PlanRecord::rollLimit},
    {Keys::RollDays, &PlanRecord::rollDays},
    {Keys::RollToday, &PlanRecord::rollToday},
    {Keys::RollAlarm1, &PlanRecord::rollAlarm1},
    {Keys::RollAlarm2, &PlanRecord::rollAlarm2},
    {Keys::Start, &PlanRecord::start},
    {Keys::EndMode, &PlanRecord::endMode},
    {Keys::Days, &PlanRecord::days},
    {Keys::Until, &PlanRecord::until},
});
static_assert(SettingsFields::bindable(Keys::kSection, kTodayFields));
static_assert(SettingsFields::bindable(Keys::kSection, kPlanFields));
static_assert(kPlanFields.front().id == Keys::kFirstPlanKey);

// The table under a numbered name; the name's text lives as long as this.
class NumberedSection {
public:
    // m_section points into m_name's Latin-1 bytes, so m_name must be declared, and so built,
    // before m_section, and the object must outlive each use of operator*.
    NumberedSection(const QString& name, std::span<const SettingsKeys::Key> keys)
        : m_name(name.toLatin1()), m_section{m_name.constData(), keys}
    {
    }
    const SettingsKeys::Section& operator*() const { return m_section; }

private:
    QByteArray m_name;
    SettingsKeys::Section m_section;
};

void putRight(std::int32_t& value, std::int32_t low, std::int32_t high, int id)
{
    // The fallback is the key's default text read as a whole number; a default that is not a
    // number gives 0.
    if (value < low || value > high)
        value = QString::fromLatin1(Keys::kSection[id].def).toInt();
}

void putRightToday(PlanRecord& r)
{
    // Only whole numbers have ranges; the night flag is taken as read.
    putRight(r.allowMB, 0, c_CostVOL::kMaxAllowMB, Keys::AllowMB);
    putRight(r.over, c_CostVOL::SpeedCut, c_CostVOL::PerBlock, Keys::Over);
    putRight(r.blockMB, 1, c_CostVOL::kMaxBlockMB, Keys::BlockMB);
    putRight(r.blockYen, 0, kMaxYen, Keys::BlockYen);
    putRight(r.capYen, 0, kMaxYen, Keys::CapYen);
    putRight(r.alarm1, 0, c_CostVOL::kMaxPercent, Keys::Alarm1);
    putRight(r.alarm2, 0, c_CostVOL::kMaxPercent, Keys::Alarm2);
    putRight(r.action, c_CostVOL::NoticeOnly, c_CostVOL::ForceDisconnect, Keys::Action);
}

void putRightPlan(PlanRecord& r)
{
    // Shape and EndMode end up 0 or 1. Steps and bought rows are checked by parseRows instead;
    // carried, rollLimit, start and until get no range.
    putRight(r.shape, 0, 1, Keys::Shape);
    putRight(r.price, 0, kMaxYen, Keys::Price);
    putRight(r.rollDays, 1, Plan::kMaxWindowDays, Keys::RollDays);
    putRight(r.rollAlarm1, 0, c_CostVOL::kMaxPercent, Keys::RollAlarm1);
    putRight(r.rollAlarm2, 0, c_CostVOL::kMaxPercent, Keys::RollAlarm2);
    putRight(r.endMode, 0, 1, Keys::EndMode);
    putRight(r.days, 1, kMaxDays, Keys::Days);
}

// "bytes:yen;bytes:yen"; none when a row is damaged or there are more than most.
std::vector<Plan::Purchase> parseRows(const QString& text, std::size_t most)
{
    std::vector<Plan::Purchase> rows;
    // Empty text is no rows, not a damaged list.
    if (text.isEmpty())
        return rows;
    for (const QString& item : text.split(u';')) {
        const QStringList parts = item.split(u':');
        bool yenRead = false;
        const std::optional<std::uint64_t> bytes =
            parts.size() == 2 ? ValueText::parseBytes(parts[0]) : std::nullopt;
        const int yen = parts.size() == 2 ? parts[1].toInt(&yenRead) : 0;
        // The count is checked before the push, so a list may hold exactly most rows. With most 3,
        // four good rows give none. Any of these also empties the list: a row without exactly one
        // colon, bytes parseBytes refuses, a yen that is no whole number, or a negative yen.
        if (!bytes || !yenRead || yen < 0 || rows.size() == most)
            return {};
        rows.push_back({*bytes, yen});
    }
    return rows;
}

QString rowText(std::uint64_t bytes, std::int32_t yen)
{
    // The form parseRows reads back.
    return ValueText::bytesText(bytes) + u':' + QString::number(yen);
}

QString escaped(const QString& name)
{
    QString text;
    for (const QChar c : name) {
        // The separators parseEntries splits on, and the backslash itself, are escaped so that any
        // entry name comes back whole: a:b is written a\:b.
        if (c == u';' || c == u':' || c == u'\\')
            text += u'\\';
        text += c;
    }
    return text;
}

// "entry:id;..." as (entry, id text) pairs; a backslash takes the next character as it is.
std::vector<std::pair<QString, QString>> parseEntries(const QString& text)
{
    // "a\:b:3;c" gives one pair ("a:b", "3"); "c" has no colon and is dropped.
    std::vector<std::pair<QString, QString>> items;
    QString name;
    QString id;
    bool inId = false;
    const auto take = [&] {
        // An item counts only once a colon was seen and its name is not empty; an empty id is kept
        // here and refused where it is read.
        if (inId && !name.isEmpty())
            items.emplace_back(name, id);
        name.clear();
        id.clear();
        inId = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString& part = inId ? id : name;
        // Only the first unescaped colon starts the id; later ones belong to it. A backslash at
        // the very end has nothing to take and is kept as a character.
        if (c == u'\\' && i + 1 < text.size())
            part += text.at(++i);
        else if (c == u';')
            take();
        else if (c == u':' && !inId)
            inId = true;
        else
            part += c;
    }
    // The last item has no closing semicolon, so it is taken here.
    take();
    return items;
}

// The record's values the first plan keeps elsewhere are filled in by the caller.
void readPlanKeys(PlanRecord& r, Plan& plan)
{
    plan.name = r.name;
    plan.shape = r.shape == 1 ? Plan::Shape::Prepaid : Plan::Shape::Monthly;
    plan.fixedYen = r.price;
    // More than kMaxSteps rows, or one damaged row, leaves the plan without price steps.
    const std::vector<Plan::Purchase> steps = parseRows(r.steps, Plan::kMaxSteps);
    plan.stepCount = static_cast<std::int32_t>(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        plan.steps[i] = {steps[i].bytes, steps[i].yen};
    plan.carryOver = r.carryOver;
    plan.carried = r.carried;
    plan.bought = parseRows(r.bought, std::numeric_limits<std::size_t>::max());
    plan.rolling.limit = r.rollLimit;
    plan.rolling.days = r.rollDays;
    plan.rolling.withToday = r.rollToday;
    plan.rolling.alarmPercent = {r.rollAlarm1, r.rollAlarm2};
    // A missing day becomes the default DateTime, which recordOf takes as no day and leaves
    // unwritten.
    plan.start = r.start.value_or(DateTime{});
    plan.prepaidEnd = r.endMode == 1 ? Plan::PrepaidEnd::OnDate : Plan::PrepaidEnd::AfterDays;
    plan.days = r.days;
    plan.until = r.until.value_or(DateTime{});
}

void readTodayKeys(const PlanRecord& r, Plan& plan)
{
    // Widened before multiplying, so a large megabyte count cannot overflow 32 bits.
    plan.allowance = static_cast<std::uint64_t>(r.allowMB) * c_CostVOL::kBytesPerMB;
    plan.allowanceInGB = r.allowGB;
    plan.over = r.over;
    plan.blockMB = r.blockMB;
    plan.blockYen = r.blockYen;
    plan.capYen = r.capYen;
    plan.alarmPercent = {r.alarm1, r.alarm2};
    plan.action = r.action;
    plan.quietAtNight = r.night;
}

PlanRecord recordOf(const Plan& plan)
{
    PlanRecord r;
    // Bytes below a whole megabyte are dropped, since the settings keep megabytes.
    r.allowMB = static_cast<std::int32_t>(plan.allowance / c_CostVOL::kBytesPerMB);
    r.allowGB = plan.allowanceInGB;
    r.over = plan.over;
    r.blockMB = plan.blockMB;
    r.blockYen = plan.blockYen;
    r.capYen = plan.capYen;
    r.alarm1 = plan.alarmPercent[0];
    r.alarm2 = plan.alarmPercent[1];
    r.action = plan.action;
    r.night = plan.quietAtNight;
    r.name = plan.name;
    r.shape = plan.shape == Plan::Shape::Prepaid ? 1 : 0;
    r.price = plan.fixedYen;
    QStringList steps;
    // The count is clamped as stepRows does, so a stray stepCount never indexes past the table.
    for (std::int32_t i = 0; i < std::clamp(plan.stepCount, 0, Plan::kMaxSteps); ++i)
        steps << rowText(plan.steps[i].upTo, plan.steps[i].yen);
    r.steps = steps.join(u';');
    r.carryOver = plan.carryOver;
    r.carried = plan.carried;
    QStringList bought;
    for (const Plan::Purchase& p : plan.bought)
        bought << rowText(p.bytes, p.yen);
    r.bought = bought.join(u';');
    r.rollLimit = plan.rolling.limit;
    r.rollDays = plan.rolling.days;
    r.rollToday = plan.rolling.withToday;
    r.rollAlarm1 = plan.rolling.alarmPercent[0];
    r.rollAlarm2 = plan.rolling.alarmPercent[1];
    if (plan.start != DateTime{})
        r.start = plan.start;
    r.endMode = plan.prepaidEnd == Plan::PrepaidEnd::OnDate ? 1 : 0;
    r.days = plan.days;
    if (plan.until != DateTime{})
        r.until = plan.until;
    return r;
}

// Written when it differs from the default or the file holds it already, so
// that a file that never had it keeps its bytes and a value once chosen can
// go back to its default.
void putIfChosen(SettingsStore& store, const QString& section, const SettingsKeys::Key& key,
                 const QString& text)
{
    const QString name = QString::fromLatin1(key.name);
    // A key without a default counts as defaulting to empty text.
    const QString def = key.def ? QString::fromLatin1(key.def) : QString();
    if (text != def || !store.GetIniString(section, name, {}).isEmpty())
        store.PutIniString(section, name, text);
}

template <std::size_t N>
void saveChosen(SettingsStore& store, const SettingsKeys::Section& section,
                const std::array<Field, N>& fields, const PlanRecord& r)
{
    const QString name = SettingsFields::sectionName(section);
    for (const Field& f : fields) {
        const QString text = std::visit(
            [&](auto member) {
                // member is a pointer to a PlanRecord member of one of the variant's kinds, so the
                // branch is chosen at compile time by that member's type; the int32 members take
                // the last branch.
                const auto& value = r.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    return ValueText::flagText(value);
                else if constexpr (std::is_same_v<T, QString>)
                    return value;
                else if constexpr (std::is_same_v<T, std::uint64_t>)
                    return ValueText::bytesText(value);
                else if constexpr (std::is_same_v<T, std::optional<DateTime>>)
                    return value ? value->toDateText() : QString();
                else if constexpr (std::is_same_v<T, double>)
                    return ValueText::realText(value);
                else
                    return ValueText::wholeText(value);
            },
            f.member);
        putIfChosen(store, name, section[f.id], text);
    }
}

} // namespace

PlanStore::PlanStore(SettingsStore& store, c_CostVOL& cost, c_Volume& volume)
    : m_store(store), m_cost(cost), m_volume(volume)
{
}

QString PlanStore::planSection(std::int32_t id)
{
    const QString name = SettingsFields::sectionName(Keys::kSection);
    // Id 1 uses the bare name; any other id gets its number appended, so id 4 gives the name
    // followed by 4. PlanMonth finds its sections through these too.
    return id == kFirstId ? name : name + QString::number(id);
}

QString PlanStore::monthSection(std::int32_t id)
{
    const QString name = SettingsFields::sectionName(MonthKeys::kSection);
    return id == kFirstId ? name : name + QString::number(id);
}

PlanBook PlanStore::load() const
{
    PlanBook book = read(m_store);
    // read leaves the first plan's allowance, charge and alarm values unset; they come from
    // c_CostVOL here, and its closing from c_Volume.
    Plan& first = book.plans.front();
    PlanRecord r;
    r.allowMB = m_cost.AllowMB();
    r.allowGB = m_cost.AllowGB();
    r.over = m_cost.OverMode();
    r.blockMB = m_cost.BlockMB();
    r.blockYen = m_cost.BlockYen();
    r.capYen = m_cost.CapYen();
    r.alarm1 = m_cost.AlarmPercent(0);
    r.alarm2 = m_cost.AlarmPercent(1);
    r.action = m_cost.DialogOptions();
    r.night = m_cost.QuietAtNight();
    readTodayKeys(r, first);
    first.closeIsLastDay = m_volume.CloseIsLastDay();
    first.closeDay = m_volume.CloseDay();
    return book;
}

PlanBook PlanStore::read(const SettingsStore& store)
{
    PlanBook book;
    Plan& first = book.plans.front();
    first.id = kFirstId;
    PlanRecord r;
    // Only the first plan's own keys are read; its kTodayFields and closing come from load.
    SettingsFields::load(store, Keys::kSection, kPlanFields, r);
    putRightPlan(r);
    readPlanKeys(r, first);

    const QString lists = SettingsFields::sectionName(ListKeys::kSection);
    const auto listKey = [&](int id) {
        const SettingsKeys::Key& key = ListKeys::kSection[id];
        return store.GetIniString(lists, QString::fromLatin1(key.name),
                                  QString::fromLatin1(key.def));
    };
    // The order list decides which later plans exist and their place in the book.
    for (const QString& item : listKey(ListKeys::Order).split(u';')) {
        bool read = false;
        const int id = item.trimmed().toInt(&read);
        const bool known =
            std::ranges::any_of(book.plans, [id](const Plan& p) { return p.id == id; });
        // Skipped: text that is no number, the first plan's id (already the front), ids past
        // kMaxPlans, and a repeated id, which keeps its first place. "1;3;2;3" gives plans 1, 3,
        // 2.
        if (!read || id <= kFirstId || id > kLastId || known)
            continue;
        Plan plan;
        plan.id = id;
        PlanRecord rec;
        const NumberedSection section(planSection(id), Keys::kKeys);
        SettingsFields::load(store, *section, kTodayFields, rec);
        SettingsFields::load(store, *section, kPlanFields, rec);
        putRightToday(rec);
        putRightPlan(rec);
        readTodayKeys(rec, plan);
        readPlanKeys(rec, plan);
        const QString month = monthSection(id);
        const auto monthKey = [](int key) {
            return SettingsFields::keyName(MonthKeys::kSection, key);
        };
        // MonthEnd defaults to true. A ResetDay outside 0..29 counts as 0, and closeDay is one
        // below it: ResetDay 10 gives closeDay 9, and 0 gives -1. apply and PlanMonth::rule add
        // the one back.
        plan.closeIsLastDay = store.getFlag(month, monthKey(MonthKeys::MonthEnd), true);
        const std::int32_t resetDay = store.getWhole(month, monthKey(MonthKeys::ResetDay), 0);
        plan.closeDay = (resetDay >= 0 && resetDay <= 29 ? resetDay : 0) - 1;
        book.plans.push_back(plan);
    }

    for (const auto& [entry, idText] : parseEntries(listKey(ListKeys::Entries))) {
        bool read = false;
        const int id = idText.trimmed().toInt(&read);
        if (!read)
            continue;
        if (id == 0) {
            // An id of 0 maps the entry to no plan at all.
            book.entryPlan.insert(entry, PlanBook::kNoPlan);
            continue;
        }
        const auto found =
            std::ranges::find_if(book.plans, [id](const Plan& p) { return p.id == id; });
        // Entries map to an index in the book, not to an id. The first plan (index 0) and ids no
        // plan holds are not stored.
        if (found != book.plans.end() && found != book.plans.begin())
            book.entryPlan.insert(entry, static_cast<int>(found - book.plans.begin()));
    }
    return book;
}

void PlanStore::apply(const PlanBook& book)
{
    for (const Plan& plan : book.plans) {
        const PlanRecord r = recordOf(plan);
        // The first plan's today values and closing live in c_CostVOL and c_Volume, which are set
        // here; only its own keys go to the unnumbered section.
        if (plan.id == kFirstId) {
            m_cost.set_AllowGB(r.allowGB);
            m_cost.set_AllowMB(r.allowMB);
            m_cost.set_OverMode(r.over);
            m_cost.set_BlockMB(r.blockMB);
            m_cost.set_BlockYen(r.blockYen);
            m_cost.set_CapYen(r.capYen);
            m_cost.set_AlarmPercent(0, r.alarm1);
            m_cost.set_AlarmPercent(1, r.alarm2);
            m_cost.set_DialogOptions(r.action);
            m_cost.set_QuietAtNight(r.night);
            m_volume.set_CloseIsLastDay(plan.closeIsLastDay);
            m_volume.set_CloseDay(plan.closeDay);
            saveChosen(m_store, Keys::kSection, kPlanFields, r);
            continue;
        }
        const NumberedSection section(planSection(plan.id), Keys::kKeys);
        saveChosen(m_store, *section, kTodayFields, r);
        saveChosen(m_store, *section, kPlanFields, r);
        const QString month = monthSection(plan.id);
        // The closing day is written back as ResetDay, one above closeDay, the form that read
        // expects.
        putIfChosen(m_store, month, MonthKeys::kSection[MonthKeys::MonthEnd],
                    ValueText::flagText(plan.closeIsLastDay));
        putIfChosen(m_store, month, MonthKeys::kSection[MonthKeys::ResetDay],
                    ValueText::wholeText(plan.closeDay + 1));
    }

    const QString lists = SettingsFields::sectionName(ListKeys::kSection);
    QStringList order;
    for (const Plan& plan : book.plans)
        order << QString::number(plan.id);
    putIfChosen(m_store, lists, ListKeys::kSection[ListKeys::Order], order.join(u';'));
    // Sorted, so that the same book is always the same text.
    QStringList entries = book.entryPlan.keys();
    entries.sort();
    QStringList items;
    for (const QString& entry : entries) {
        const int index = book.planOf(entry);
        // Index 0 is the first plan, which read never stores for an entry, so such entries stay
        // out of the text.
        if (index == 0)
            continue;
        // kNoPlan is written as id 0, which read turns back into kNoPlan. Any other index is
        // written as that plan's id, so the text still holds when the order changes.
        const std::int32_t id = index == PlanBook::kNoPlan ? 0 : book.plans[index].id;
        items << escaped(entry) + u':' + QString::number(id);
    }
    putIfChosen(m_store, lists, ListKeys::kSection[ListKeys::Entries], items.join(u';'));
}
