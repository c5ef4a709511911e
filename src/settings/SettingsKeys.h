#pragma once

#include <array>
#include <span>
#include <string_view>

// The keys of the settings file "tsDef.ini", one table per section: the name,
// the kind of value and the text a reader uses when the key is missing. Tessa
// loads and saves its sections through these tables and Tessamove writes the
// migrated settings through them, so a key is named in one place only. Kept
// free of Qt and of Tessa's libraries: Tessamove includes it too.
namespace SettingsKeys {

enum class Kind {
    Flag,     // "True" / "False"
    Whole,    // decimal digits
    Real,     // shortest decimal text
    Position, // a view position in twips, read as a whole number
    Text,     // the text itself
    Date,     // "yyyy/mm/dd hh:nn:ss", or "yyyy/mm/dd" alone
    Day,      // "yyyy/mm/dd", a stored time of day dropped; its owner works out the default
    Bytes,    // a byte count: at most 18 decimal digits, so below 10^18
    Elapsed,  // seconds, stored as the default date-time plus those seconds
    Moment,   // the general date-time form of the present; never read
};

enum class Write {
    Plain,
    ThenFlush,     // Tessa commits the file right after this key
    MigrationOnly, // written by Tessamove only; Tessa neither reads nor writes it
};

struct Key {
    int id; // the key's place in its table
    const char* name;
    Kind kind;
    const char* def; // the reader's default as stored text; nullptr: worked out by the owner
    Write write = Write::Plain;
};

struct Section {
    const char* name;
    std::span<const Key> keys;

    constexpr const Key& operator[](int id) const { return keys[static_cast<std::size_t>(id)]; }
};

namespace detail {
constexpr char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

constexpr bool defaultFits(const Key& k)
{
    if (k.def == nullptr)
        return k.kind == Kind::Text || k.kind == Kind::Date || k.kind == Kind::Day ||
               k.kind == Kind::Moment;
    const std::string_view d = k.def;
    switch (k.kind) {
    case Kind::Flag:
        return d == "True" || d == "False";
    case Kind::Whole:
    case Kind::Position:
    case Kind::Real:
        return !d.empty() && d.find_first_not_of("-0123456789.") == std::string_view::npos;
    case Kind::Bytes:
        return !d.empty() && d.size() <= 18 &&
               d.find_first_not_of("0123456789") == std::string_view::npos;
    case Kind::Elapsed:
        return d.size() == 19 && d[4] == '/' && d[7] == '/' && d[10] == ' ';
    case Kind::Day:
    case Kind::Moment:
        return false;
    default:
        return true;
    }
}
} // namespace detail

// Every row stands at its id; no two names are the same in the file's
// case-insensitive matching; every default has its kind's form.
constexpr bool wellFormed(const Section& s)
{
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
        if (s.keys[i].id != static_cast<int>(i) || !detail::defaultFits(s.keys[i]))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (detail::sameName(s.keys[i].name, s.keys[j].name))
                return false;
    }
    return true;
}

// The view positions, the selected entry and the start-up choices.
namespace Def {
enum Id : int { EasyTop, EasyLeft, NormalTop, NormalLeft, SelectedEntry, Now, NoSplash, PerUser };
inline constexpr Key kKeys[] = {
    {EasyTop, "eFormTop", Kind::Position, "0"},   {EasyLeft, "eFormLeft", Kind::Position, "0"},
    {NormalTop, "FormTop", Kind::Position, "0"},  {NormalLeft, "FormLeft", Kind::Position, "0"},
    {SelectedEntry, "Connect", Kind::Whole, "0"}, {Now, "Now", Kind::Moment, nullptr},
    {NoSplash, "Splash", Kind::Flag, "False"},    {PerUser, "UserDEF", Kind::Flag, "False"},
};
inline constexpr Section kSection{"DEF", kKeys};
static_assert(wellFormed(kSection));
} // namespace Def

// The general options, in the order Tessa saves them.
namespace Fopt {
enum Id : int {
    ConnLog,
    LogFile,
    ShowAddress,
    OnTop,
    MonthlyHistory,
    StartHidden,
    HideOnConnect,
    NightPopups,
    FixedBandPopups,
    DesktopNotices
};
inline constexpr Key kKeys[] = {
    {ConnLog, "Log", Kind::Flag, "False"},
    {LogFile, "LogFN", Kind::Text, nullptr}, // the application directory's "MyLog.log"
    {ShowAddress, "GetIP", Kind::Flag, "False"},
    {OnTop, "WndPos", Kind::Flag, "False"},
    {MonthlyHistory, "MnthLog", Kind::Flag, "False"},
    {StartHidden, "StartUp", Kind::Flag, "False"},
    {HideOnConnect, "Connect", Kind::Flag, "False"},
    {NightPopups, "T_Pop", Kind::Flag, "False"},
    {FixedBandPopups, "P_Pop", Kind::Flag, "False"},
    // Notices that ask nothing as desktop notifications; written only once
    // chosen, so that a file saved with the default keeps its bytes.
    {DesktopNotices, "Notify", Kind::Flag, "False"},
};
inline constexpr Section kSection{"FOPT", kKeys};
static_assert(wellFormed(kSection));
} // namespace Fopt

// The easy view's options.
namespace Efrm {
enum Id : int { StartEasy, EasyOnConnect, ShowRest };
inline constexpr Key kKeys[] = {
    {StartEasy, "Start", Kind::Flag, "False"},
    {EasyOnConnect, "AutoE", Kind::Flag, "False"},
    {ShowRest, "Rest", Kind::Flag, "False"},
};
inline constexpr Section kSection{"EFRM", kKeys};
static_assert(wellFormed(kSection));
} // namespace Efrm

// The connection time counter.
namespace Ctime {
enum Id : int { Count, RestLimit, Sum, UseRest };
inline constexpr Key kKeys[] = {
    {Count, "Count", Kind::Whole, "0"},
    {RestLimit, "LimitDBL", Kind::Real, "15"},
    {Sum, "Sum", Kind::Elapsed, "1900/01/01 00:00:00"},
    {UseRest, "UseRest", Kind::Flag, "False", Write::MigrationOnly},
};
inline constexpr Section kSection{"CTIME", kKeys};
static_assert(wellFormed(kSection));
} // namespace Ctime

// The telephone charge.
namespace Ctel {
enum Id : int { Mode, DayMinutes, DayYen, NightIn, NightOut, NightMinutes, NightYen, Sum };
inline constexpr Key kKeys[] = {
    {Mode, "Mode", Kind::Whole, "4"},           {DayMinutes, "AddMin", Kind::Whole, "3"},
    {DayYen, "AddMoney", Kind::Whole, "10"},    {NightIn, "tMNIn", Kind::Whole, "23"},
    {NightOut, "tMNOut", Kind::Whole, "8"},     {NightMinutes, "MNAddMin", Kind::Whole, "4"},
    {NightYen, "MNAddCost", Kind::Whole, "10"}, {Sum, "Sum", Kind::Whole, "0", Write::ThenFlush},
};
inline constexpr Section kSection{"CTEL", kKeys};
static_assert(wellFormed(kSection));
} // namespace Ctel

// The provider charge.
namespace Cprb {
enum Id : int {
    Plan,
    UnitMinutes,
    UnitYen,
    CapYen,
    BaseYen,
    IncludedHours,
    FixedIn,
    FixedOut,
    Sum,
    CountedTime
};
inline constexpr Key kKeys[] = {
    {Plan, "Mode", Kind::Whole, "1"},
    {UnitMinutes, "AddMin", Kind::Whole, "3"},
    {UnitYen, "AddCost", Kind::Whole, "10"},
    {CapYen, "AddLimit", Kind::Whole, "0"},
    {BaseYen, "Base", Kind::Whole, "1800"},
    {IncludedHours, "bLimit", Kind::Whole, "15"},
    {FixedIn, "FixIN", Kind::Whole, "0"},
    {FixedOut, "FixOut", Kind::Whole, "0"},
    {Sum, "Sum", Kind::Whole, "0"},
    {CountedTime, "LimitMem", Kind::Elapsed, "1899/12/30 00:00:00"},
};
inline constexpr Section kSection{"CPRB", kKeys};
static_assert(wellFormed(kSection));
} // namespace Cprb

// The connection-time alarm.
namespace Ctclose {
enum Id : int { QuietAtNight, NightEndDisconnect, AutoExtend, Action, Unit, Interval, Next };
inline constexpr Key kKeys[] = {
    {QuietAtNight, "ConTuinfo", Kind::Flag, "False"},
    {NightEndDisconnect, "ConTuinfoFORTH", Kind::Flag, "False"},
    {AutoExtend, "ReDialog", Kind::Flag, "False"},
    {Action, "DOpt", Kind::Whole, "0", Write::ThenFlush},
    {Unit, "ArIvStr", Kind::Text, "n"},
    {Interval, "ArIvValue", Kind::Real, "30"},
    {Next, "ArIvNext", Kind::Real, "10"},
};
inline constexpr Section kSection{"CTCLOSE", kKeys};
static_assert(wellFormed(kSection));
} // namespace Ctclose

// The monthly closings.
namespace Clog {
enum Id : int {
    LastCheck,
    TelClosed,
    PrbClosed,
    TimeWithTel,
    TelMonthEnd,
    PrbMonthEnd,
    TelResetDay,
    PrbResetDay
};
inline constexpr Key kKeys[] = {
    {LastCheck, "ODate", Kind::Date, nullptr}, // today
    {TelClosed, "CLOSEDtf", Kind::Flag, "False"},  {PrbClosed, "CLOSEDpf", Kind::Flag, "False"},
    {TimeWithTel, "CLOSEtsf", Kind::Flag, "True"}, {TelMonthEnd, "TCloseBL", Kind::Flag, "True"},
    {PrbMonthEnd, "PCloseBL", Kind::Flag, "True"}, {TelResetDay, "TCloseDay", Kind::Whole, "0"},
    {PrbResetDay, "PCloseDay", Kind::Whole, "0"},
};
inline constexpr Section kSection{"CLOG", kKeys};
static_assert(wellFormed(kSection));
} // namespace Clog

// The browser and mailer launcher.
namespace ShellExec {
enum Id : int { StartPage, TypeSwitches };
inline constexpr Key kKeys[] = {
    {StartPage, "BwAdd", Kind::Text, nullptr}, // the program's home page
    {TypeSwitches, "NC", Kind::Flag, "False"},
};
inline constexpr Section kSection{"ShellEXEC", kKeys};
static_assert(wellFormed(kSection));
} // namespace ShellExec

// The volume plan: the monthly allowance, what happens past it, and its alarm.
// Not migrated: the old program had no such settings.
namespace Cvplan {
enum Id : int {
    AllowMB,
    AllowGB,
    Over,
    BlockMB,
    BlockYen,
    CapYen,
    Alarm1,
    Alarm2,
    Action,
    QuietAtNight,
    Raised1,
    Raised2,
    Name,
    Shape,
    Price,
    Steps,
    CarryOver,
    Carried,
    Bought,
    RollLimit,
    RollDays,
    RollToday,
    RollAlarm1,
    RollAlarm2,
    Start,
    EndMode,
    Days,
    Until
};
// The keys from Name on came with several plans: written only once they
// differ from their defaults, so that a file of a single plan keeps its bytes.
inline constexpr int kFirstPlanKey = Name;
inline constexpr Key kKeys[] = {
    {AllowMB, "AllowMB", Kind::Whole, "0"},
    {AllowGB, "AllowGB", Kind::Flag, "False"},
    {Over, "Over", Kind::Whole, "0"},
    {BlockMB, "BlockMB", Kind::Whole, "100"},
    {BlockYen, "BlockYen", Kind::Whole, "0"},
    {CapYen, "CapYen", Kind::Whole, "0"},
    {Alarm1, "Alarm1", Kind::Whole, "80"},
    {Alarm2, "Alarm2", Kind::Whole, "100"},
    {Action, "DOpt", Kind::Whole, "0"},
    {QuietAtNight, "Night", Kind::Flag, "False"},
    {Raised1, "Raised1", Kind::Text, ""},
    {Raised2, "Raised2", Kind::Text, ""},
    {Name, "Name", Kind::Text, ""},
    {Shape, "Shape", Kind::Whole, "0"}, // 0 monthly, 1 prepaid
    {Price, "Price", Kind::Whole, "0"},
    {Steps, "Steps", Kind::Text, ""}, // "bytes:yen;bytes:yen", at most six rows
    {CarryOver, "Carry", Kind::Flag, "False"},
    {Carried, "Carried", Kind::Bytes, "0"},
    {Bought, "Bought", Kind::Text, ""}, // "bytes:yen;...", this month's
    {RollLimit, "RollBytes", Kind::Bytes, "0"},
    {RollDays, "RollDays", Kind::Whole, "3"},
    {RollToday, "RollToday", Kind::Flag, "True"},
    {RollAlarm1, "RollAlarm1", Kind::Whole, "80"},
    {RollAlarm2, "RollAlarm2", Kind::Whole, "100"},
    {Start, "Start", Kind::Day, nullptr},   // a prepaid plan's first day; none by default
    {EndMode, "EndMode", Kind::Whole, "0"}, // 0 after Days days, 1 on Until
    {Days, "Days", Kind::Whole, "30"},
    {Until, "Until", Kind::Day, nullptr},
};
// Plan 1's section; plans 2 to 8 have the same keys in "CVPLAN<id>".
inline constexpr Section kSection{"CVPLAN", kKeys};
static_assert(wellFormed(kSection));
} // namespace Cvplan

// The plans besides the first: Order lists every plan's id in the list's
// order (the first plan, 1, first), Entries the entries that do not draw from
// plan 1 ("entry:id;...", id 0 for none; a backslash before a ";", ":" or a
// backslash of a name). Written only once they differ from their defaults.
namespace Cvplans {
enum Id : int { Entries, Order };
inline constexpr Key kKeys[] = {
    {Entries, "Entries", Kind::Text, ""},
    {Order, "Order", Kind::Text, "1"},
};
inline constexpr Section kSection{"CVPLANS", kKeys};
static_assert(wellFormed(kSection));
} // namespace Cvplans

// The data volume: the previous connection, the volume month and its closing.
// A damaged byte count reads as its default, 0.
namespace Cvol {
enum Id : int {
    RecvPrev,
    SentPrev,
    PrevKnown,
    RecvMonth,
    SentMonth,
    Since,
    MonthEnd,
    ResetDay,
    LastCheck,
    Record,
    NormalView
};
inline constexpr Key kKeys[] = {
    {RecvPrev, "RecvPrev", Kind::Bytes, "0"},
    {SentPrev, "SentPrev", Kind::Bytes, "0"},
    {PrevKnown, "PrevKnown", Kind::Flag, "False"},
    {RecvMonth, "RecvMonth", Kind::Bytes, "0"},
    {SentMonth, "SentMonth", Kind::Bytes, "0"},
    {Since, "Since", Kind::Day, nullptr}, // the present volume month's start
    {MonthEnd, "CloseBL", Kind::Flag, "True"},
    {ResetDay, "CloseDay", Kind::Whole, "0"},
    {LastCheck, "ODate", Kind::Day, nullptr}, // today
    {Record, "Record", Kind::Flag, "True"},
    {NormalView, "NView", Kind::Flag, "False"},
};
inline constexpr Section kSection{"CVOL", kKeys};
static_assert(wellFormed(kSection));
} // namespace Cvol

// The links counted as metered besides the dial-up kinds: whether a
// connection counts when NetworkManager judges its device metered, and the
// profiles the user chose ("uuid:id" each, ";" between them, a backslash
// before a ";" or a backslash of an id). Written only once chosen, so that a
// file saved with the defaults keeps its bytes. Not migrated.
namespace Cvlink {
enum Id : int { FollowDevice, Profiles };
inline constexpr Key kKeys[] = {
    {FollowDevice, "NmMetered", Kind::Flag, "True"},
    {Profiles, "Links", Kind::Text, ""},
};
inline constexpr Section kSection{"CVLINK", kKeys};
static_assert(wellFormed(kSection));
} // namespace Cvlink

// Every section. Tessamove writes its sections in this order; it has nothing
// for the data volume's.
inline constexpr std::array<const Section*, 13> kSections{
    &Def::kSection,     &Ctime::kSection, &Ctel::kSection,      &Cprb::kSection,
    &Ctclose::kSection, &Clog::kSection,  &ShellExec::kSection, &Fopt::kSection,
    &Efrm::kSection,    &Cvol::kSection,  &Cvplan::kSection,    &Cvlink::kSection,
    &Cvplans::kSection,
};

} // namespace SettingsKeys
