/*
 * Describes, in the kRows table, where each key of the settings file gets its value: a member of
 * OldSettings, the moment of migration, or the key's own default. rowsFit checks the table against
 * the key tables at compile time, so a row with a wrong section, index, kind or a duplicate key
 * stops the build. WriteIniSettings walks the sections in the order of K::kSections, writes the
 * rows of each through SettingsFile and flushes once at the end. SettingsFile makes a failed write
 * or flush sticky in m_failed, so one failure anywhere makes the whole write report false.
 */
#include "migrate/md_INI.h"

#include "migrate/md_Reg.h"
#include "platform/ProfileService.h"
#include "settings/SettingsKeys.h"

#include <iterator>
#include <optional>
#include <string_view>
#include <variant>

namespace md_INI {

namespace {

namespace K = SettingsKeys;

// These two empty types mark rows that read no old value. They are alternatives 5 and 6 of Source,
// and rowsFit depends on that order.
struct PresentTime {}; // the moment of the migration
struct KeyDefault {};  // the key's own default: a choice the earlier version did not offer

// Where the value of a written key comes from.
using Source = std::variant<std::int32_t OldSettings::*, bool OldSettings::*,
                            LocalDateTime OldSettings::*, QString OldSettings::*,
                            std::optional<QString> OldSettings::*, PresentTime, KeyDefault>;

// One written key: a section and the key's index within it. One old value may feed several rows;
// FormTop fills both EasyTop and NormalTop, and Cs_Mode fills both Ctel::Mode and Cprb::Plan.
struct Row {
    const K::Section* section;
    int id;
    Source source;
};

// Every key written. The sections go in the order of the key tables' list;
// within a section the keys go in the order here.
constexpr Row kRows[] = {
    {&K::Def::kSection, K::Def::EasyTop, &OldSettings::FormTop},
    {&K::Def::kSection, K::Def::EasyLeft, &OldSettings::FormLeft},
    {&K::Def::kSection, K::Def::NormalTop, &OldSettings::FormTop},
    {&K::Def::kSection, K::Def::NormalLeft, &OldSettings::FormLeft},
    {&K::Def::kSection, K::Def::SelectedEntry, &OldSettings::Connect},
    {&K::Def::kSection, K::Def::Now, PresentTime{}},
    {&K::Def::kSection, K::Def::NoSplash, KeyDefault{}},
    {&K::Def::kSection, K::Def::PerUser, KeyDefault{}},

    {&K::Ctime::kSection, K::Ctime::Count, &OldSettings::Count},
    {&K::Ctime::kSection, K::Ctime::Sum, &OldSettings::Sum},
    {&K::Ctime::kSection, K::Ctime::UseRest, KeyDefault{}},
    {&K::Ctime::kSection, K::Ctime::RestLimit, KeyDefault{}},

    {&K::Ctel::kSection, K::Ctel::Mode, &OldSettings::Cs_Mode},
    {&K::Ctel::kSection, K::Ctel::DayMinutes, &OldSettings::Cs_T_acm},
    {&K::Ctel::kSection, K::Ctel::DayYen, &OldSettings::Cs_T_acpm},
    {&K::Ctel::kSection, K::Ctel::NightIn, &OldSettings::Cs_T_inm},
    {&K::Ctel::kSection, K::Ctel::NightOut, &OldSettings::Cs_T_edm},
    {&K::Ctel::kSection, K::Ctel::NightMinutes, &OldSettings::Cs_T_mcm},
    {&K::Ctel::kSection, K::Ctel::NightYen, &OldSettings::Cs_T_mcpm},
    {&K::Ctel::kSection, K::Ctel::Sum, &OldSettings::Cs_TEL},

    {&K::Cprb::kSection, K::Cprb::Plan, &OldSettings::Cs_Mode},
    {&K::Cprb::kSection, K::Cprb::UnitMinutes, &OldSettings::Cs_P_acm},
    {&K::Cprb::kSection, K::Cprb::UnitYen, &OldSettings::Cs_P_acpm},
    {&K::Cprb::kSection, K::Cprb::CapYen, &OldSettings::Cs_P_aclm},
    {&K::Cprb::kSection, K::Cprb::BaseYen, &OldSettings::Cs_P_bc},
    {&K::Cprb::kSection, K::Cprb::IncludedHours, &OldSettings::Cs_P_bclm},
    {&K::Cprb::kSection, K::Cprb::FixedIn, &OldSettings::Cs_P_infc},
    {&K::Cprb::kSection, K::Cprb::FixedOut, &OldSettings::Cs_P_edfc},
    {&K::Cprb::kSection, K::Cprb::Sum, &OldSettings::Cs_PRB},

    {&K::Ctclose::kSection, K::Ctclose::QuietAtNight, &OldSettings::ConTuinfo},
    {&K::Ctclose::kSection, K::Ctclose::NightEndDisconnect, &OldSettings::ConTuinfoFRT},
    {&K::Ctclose::kSection, K::Ctclose::AutoExtend, KeyDefault{}},
    {&K::Ctclose::kSection, K::Ctclose::Action, &OldSettings::ArOpt},
    {&K::Ctclose::kSection, K::Ctclose::Unit, KeyDefault{}},
    {&K::Ctclose::kSection, K::Ctclose::Interval, &OldSettings::ArTime},
    {&K::Ctclose::kSection, K::Ctclose::Next, KeyDefault{}},

    {&K::Clog::kSection, K::Clog::LastCheck, &OldSettings::ODate},
    {&K::Clog::kSection, K::Clog::TelClosed, &OldSettings::CLOSEDtf},
    {&K::Clog::kSection, K::Clog::PrbClosed, &OldSettings::CLOSEDpf},
    {&K::Clog::kSection, K::Clog::TimeWithTel, &OldSettings::CLOSEtsf},
    {&K::Clog::kSection, K::Clog::TelMonthEnd, &OldSettings::TCloseBL},
    {&K::Clog::kSection, K::Clog::PrbMonthEnd, &OldSettings::PCloseBL},
    {&K::Clog::kSection, K::Clog::TelResetDay, &OldSettings::TCloseDay},
    {&K::Clog::kSection, K::Clog::PrbResetDay, &OldSettings::PCloseDay},

    {&K::ShellExec::kSection, K::ShellExec::StartPage, &OldSettings::BAdd},
    {&K::ShellExec::kSection, K::ShellExec::TypeSwitches, KeyDefault{}},

    {&K::Fopt::kSection, K::Fopt::ConnLog, &OldSettings::Log},
    {&K::Fopt::kSection, K::Fopt::LogFile, &OldSettings::LogFN},
    {&K::Fopt::kSection, K::Fopt::MonthlyHistory, &OldSettings::MnthLog},
    {&K::Fopt::kSection, K::Fopt::ShowAddress, &OldSettings::GetIP},
    {&K::Fopt::kSection, K::Fopt::OnTop, &OldSettings::WndPos},
    {&K::Fopt::kSection, K::Fopt::StartHidden, &OldSettings::StartUp},
    {&K::Fopt::kSection, K::Fopt::HideOnConnect, KeyDefault{}},
    {&K::Fopt::kSection, K::Fopt::NightPopups, &OldSettings::T_Pop},
    {&K::Fopt::kSection, K::Fopt::FixedBandPopups, KeyDefault{}},

    {&K::Efrm::kSection, K::Efrm::StartEasy, KeyDefault{}},
    {&K::Efrm::kSection, K::Efrm::EasyOnConnect, KeyDefault{}},
    {&K::Efrm::kSection, K::Efrm::ShowRest, KeyDefault{}},
};

// By name: a sanitizer build does not let the compiler compare the
// addresses of two tables.
constexpr bool listed(const K::Section* section)
{
    // Only sections in kSections are ever walked by WriteIniSettings, so a row of any other
    // section would be silently skipped.
    for (const K::Section* s : K::kSections)
        if (std::string_view(s->name) == section->name)
            return true;
    return false;
}

// Each row's section is in the list the writer walks, each source gives a
// value of its key's kind, and no key is written twice.
constexpr bool rowsFit()
{
    using K::Kind;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        // The id must index the section's key table; a negative id or one past the end would read
        // outside the table in valueText.
        if (!listed(r.section) || r.id < 0 || r.id >= static_cast<int>(r.section->keys.size()))
            return false;
        const K::Key& key = (*r.section)[r.id];
        bool fits = false;
        // The cases follow the order of Source's alternatives: 0 int32, 1 bool, 2 LocalDateTime, 3
        // QString, 4 optional QString, 5 PresentTime. Reordering the variant without reordering
        // these cases breaks the check.
        switch (r.source.index()) {
        case 0: // a whole number
            fits = key.kind == Kind::Whole || key.kind == Kind::Position || key.kind == Kind::Real;
            break;
        case 1:
            fits = key.kind == Kind::Flag;
            break;
        case 2:
            fits = key.kind == Kind::Date || key.kind == Kind::Elapsed;
            break;
        case 3:
        case 4:
            fits = key.kind == Kind::Text;
            break;
        case 5:
            fits = key.kind == Kind::Moment;
            break;
        // KeyDefault: valueText passes key.def to fromLatin1, so such a key must have a default
        // text.
        default:
            fits = key.def != nullptr;
        }
        if (!fits)
            return false;
        // Each row is compared with all earlier rows by section name and id. This is quadratic,
        // but it runs only at compile time.
        for (std::size_t j = 0; j < i; ++j)
            if (std::string_view(kRows[j].section->name) == r.section->name && kRows[j].id == r.id)
                return false;
    }
    return true;
}
// A row that does not fit fails the build here, not the migration at run time.
static_assert(rowsFit());

// The text written for a row; nothing when the old store held no value.
std::optional<QString> valueText(const Row& row, const OldSettings& old, const QString& nowText)
{
    // The same section and id as checked by rowsFit, so the index is known to be in range.
    const K::Key& key = (*row.section)[row.id];
    return std::visit(
        [&](auto source) -> std::optional<QString> {
            using S = decltype(source);
            if constexpr (std::is_same_v<S, PresentTime>) {
                return nowText;
            } else if constexpr (std::is_same_v<S, KeyDefault>) {
                return QString::fromLatin1(key.def);
            } else {
                // source is a pointer to a member here, so old.*source reads that field of this
                // OldSettings.
                const auto& value = old.*source;
                using T = std::remove_cvref_t<decltype(value)>;
                // An int32 is written in decimal, a bool through OldValue::flagText and a date
                // through its own text. The last branch returns the QString or optional as it is;
                // an empty optional such as a missing BAdd leaves the key unwritten.
                if constexpr (std::is_same_v<T, std::int32_t>)
                    return QString::number(value);
                else if constexpr (std::is_same_v<T, bool>)
                    return OldValue::flagText(value);
                else if constexpr (std::is_same_v<T, LocalDateTime>)
                    return value.text();
                else
                    return value;
            }
        },
        row.source);
}

} // namespace

SettingsFile::SettingsFile(ProfileService& profile, QString appDir)
    : m_profile(profile), m_appDir(std::move(appDir))
{
}

QString SettingsFile::path() const
{
    // The name is appended with no separator, so appDir must already end in one; for "/opt/tessa/"
    // this gives "/opt/tessa/tsDef.ini".
    return m_appDir + QStringLiteral("tsDef.ini");
}

void SettingsFile::PutIniString(const QString& section, const QString& key, const QString& value,
                                bool flush)
{
    // A failed write only sets the flag; the calls after it go on, so later keys are still tried.
    if (!m_profile.write(path(), section, key, value))
        m_failed = true;
    if (flush)
        FlushIni();
}

void SettingsFile::FlushIni()
{
    // A non-empty result of flush counts as failure; the flag is never reset, so failed() stays
    // true once set.
    if (!m_profile.flush().empty())
        m_failed = true;
}

// Each section is taken once in kSections order, and kRows is scanned once per section. Within a
// section, keys therefore follow kRows order whatever order the table lists sections in.
bool WriteIniSettings(SettingsFile& f, const OldSettings& old, const QString& nowText)
{
    // The data volume's sections have no rows: the earlier version kept no volume.
    for (const K::Section* section : K::kSections) {
        for (const Row& row : kRows) {
            // Matched by address at run time: each row points at the same section object that
            // kSections lists.
            if (row.section != section)
                continue;
            // A row whose value is nothing writes no key, so the key keeps whatever the file
            // already held.
            if (const auto text = valueText(row, old, nowText))
                f.PutIniString(QString::fromLatin1(section->name),
                               QString::fromLatin1((*section)[row.id].name), *text);
        }
    }
    // The single flush commits all keys at once; PutIniString is called without flush above.
    f.FlushIni();
    // False if any PutIniString or this flush failed.
    return !f.failed();
}

} // namespace md_INI
