#include "core/AppOptions.h"

#include "core/MeteredLinksText.h"
#include "core/SettingsFields.h"

namespace {

namespace Def = SettingsKeys::Def;
namespace Fopt = SettingsKeys::Fopt;
namespace Efrm = SettingsKeys::Efrm;
namespace Cvlink = SettingsKeys::Cvlink;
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

// Not bound with the others: they are written only once chosen (save).
bool defaultFlag(const SettingsKeys::Section& section, int id)
{
    return *ValueText::parseFlag(QString::fromLatin1(section[id].def));
}

// Written when it differs from the default or the file holds it already, so
// that a file that never had it keeps its bytes.
void putIfChosen(SettingsStore& s, const SettingsKeys::Section& section, int id,
                 const QString& text)
{
    const QString name = sectionName(section);
    const QString key = keyName(section, id);
    if (text != QString::fromLatin1(section[id].def) || !s.GetIniString(name, key, {}).isEmpty())
        s.PutIniString(name, key, text);
}

} // namespace

MeteredChoice AppOptionsRecord::meteredChoice() const
{
    MeteredChoice choice{NmMetered, {}};
    for (const LinkProfile& link : MeteredLinks)
        choice.profiles.append(link.uuid);
    return choice;
}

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
                       defaultFlag(Fopt::kSection, Fopt::DesktopNotices));
    const QString links = sectionName(Cvlink::kSection);
    NmMetered = s.getFlag(links, keyName(Cvlink::kSection, Cvlink::FollowDevice),
                          defaultFlag(Cvlink::kSection, Cvlink::FollowDevice));
    MeteredLinks = MeteredLinksText::parse(
        s.GetIniString(links, keyName(Cvlink::kSection, Cvlink::Profiles), QString()));
}

void AppOptionsRecord::save(SettingsStore& s, const QString& nowText)
{
    s.PutIniString(sectionName(Def::kSection), keyName(Def::kSection, Def::Now), nowText);
    SettingsFields::save(s, Def::kSection, kDefFields, *this);
    SettingsFields::save(s, Fopt::kSection, kFoptFields, *this);
    // Added long after the others.
    putIfChosen(s, Fopt::kSection, Fopt::DesktopNotices, ValueText::flagText(Notify));
    SettingsFields::save(s, Efrm::kSection, kEfrmFields, *this);
    putIfChosen(s, Cvlink::kSection, Cvlink::FollowDevice, ValueText::flagText(NmMetered));
    putIfChosen(s, Cvlink::kSection, Cvlink::Profiles, MeteredLinksText::format(MeteredLinks));
    // Last, and into the common file: the per-user flag is off while it is written.
    const bool userDef = UserDEF;
    UserDEF = false;
    s.putFlag(sectionName(Def::kSection), keyName(Def::kSection, Def::PerUser), userDef);
    UserDEF = userDef;
    s.FlushIni();
}
