#include "core/AppOptions.h"

#include "core/SettingsFields.h"

namespace {

namespace Def = SettingsKeys::Def;
namespace Fopt = SettingsKeys::Fopt;
namespace Efrm = SettingsKeys::Efrm;
using SettingsFields::keyName;
using SettingsFields::sectionName;

// DEF / Now and DEF / UserDEF are written by hand: the moment of the end, and
// the per-user flag that always lives in the common file.
constexpr auto kDefFields = std::to_array<SettingsField<AppOptionsRecord>>({
    {Def::NoSplash, &AppOptionsRecord::Splash},
});
constexpr auto kFoptFields = std::to_array<SettingsField<AppOptionsRecord>>({
    {Fopt::ConnLog, &AppOptionsRecord::Log},
    {Fopt::LogFile, &AppOptionsRecord::LogFN, &AppOptionsRecord::defaultLogFile},
    {Fopt::ShowAddress, &AppOptionsRecord::GetIP},
    {Fopt::OnTop, &AppOptionsRecord::WndPos},
    {Fopt::MonthlyHistory, &AppOptionsRecord::MnthLog},
    {Fopt::StartHidden, &AppOptionsRecord::StartUp},
    {Fopt::HideOnConnect, &AppOptionsRecord::Connect},
    {Fopt::NightPopups, &AppOptionsRecord::T_Pop},
    {Fopt::FixedBandPopups, &AppOptionsRecord::P_Pop},
});
constexpr auto kEfrmFields = std::to_array<SettingsField<AppOptionsRecord>>({
    {Efrm::StartEasy, &AppOptionsRecord::Start},
    {Efrm::EasyOnConnect, &AppOptionsRecord::AutoE},
    {Efrm::ShowRest, &AppOptionsRecord::Rest},
});
static_assert(SettingsFields::bindable(Def::kSection, kDefFields));
static_assert(SettingsFields::bindable(Fopt::kSection, kFoptFields));
static_assert(SettingsFields::bindable(Efrm::kSection, kEfrmFields));

// Not bound with the others: it is written only once chosen (save).
bool notifyDefault()
{
    return *ValueText::parseFlag(QString::fromLatin1(Fopt::kSection[Fopt::DesktopNotices].def));
}

} // namespace

QString AppOptionsRecord::defaultLogFile(const SettingsStore& store)
{
    return store.GetAppDir() + QStringLiteral("MyLog.log");
}

void AppOptionsRecord::load(SettingsStore& s)
{
    // UserDEF first, while the per-user flag is still off: it always lives in the common file.
    const SettingsKeys::Key& perUser = Def::kSection[Def::PerUser];
    UserDEF = false;
    UserDEF = s.getFlag(sectionName(Def::kSection), keyName(Def::kSection, Def::PerUser),
                        *ValueText::parseFlag(QString::fromLatin1(perUser.def)));
    SettingsFields::load(s, Def::kSection, kDefFields, *this);
    SettingsFields::load(s, Fopt::kSection, kFoptFields, *this);
    // The beginning of a longer path names another file: as unusable as a missing folder.
    if (s.isCut(sectionName(Fopt::kSection), keyName(Fopt::kSection, Fopt::LogFile)))
        LogFN = defaultLogFile(s);
    SettingsFields::load(s, Efrm::kSection, kEfrmFields, *this);
    Notify = s.getFlag(sectionName(Fopt::kSection), keyName(Fopt::kSection, Fopt::DesktopNotices),
                       notifyDefault());
}

void AppOptionsRecord::save(SettingsStore& s, const QString& nowText)
{
    s.PutIniString(sectionName(Def::kSection), keyName(Def::kSection, Def::Now), nowText);
    SettingsFields::save(s, Def::kSection, kDefFields, *this);
    SettingsFields::save(s, Fopt::kSection, kFoptFields, *this);
    // Added long after the others: a file that never had it keeps its bytes
    // while the choice is the default.
    const QString section = sectionName(Fopt::kSection);
    const QString notify = keyName(Fopt::kSection, Fopt::DesktopNotices);
    if (Notify != notifyDefault() || !s.GetIniString(section, notify, QString()).isEmpty())
        s.putFlag(section, notify, Notify);
    SettingsFields::save(s, Efrm::kSection, kEfrmFields, *this);
    // Last, and into the common file: the per-user flag is off while it is written.
    const bool userDef = UserDEF;
    UserDEF = false;
    s.putFlag(sectionName(Def::kSection), keyName(Def::kSection, Def::PerUser), userDef);
    UserDEF = userDef;
    s.FlushIni();
}
