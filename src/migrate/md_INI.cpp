#include "migrate/md_INI.h"

#include "migrate/md_Reg.h"
#include "platform/ProfileService.h"

namespace md_INI {

SettingsFile::SettingsFile(ProfileService& profile, QString appDir)
    : m_profile(profile), m_appDir(std::move(appDir))
{
}

QString SettingsFile::path() const
{
    return m_appDir + QStringLiteral("tsDef.ini");
}

void SettingsFile::PutIniString(const QString& section, const QString& key, const QString& value,
                                bool flush)
{
    if (!m_profile.write(path(), section, key, value))
        m_failed = true;
    if (flush)
        FlushIni();
}

void SettingsFile::FlushIni()
{
    if (!m_profile.flush().empty())
        m_failed = true;
}

bool WriteIniSettings(SettingsFile& f, const OldSettings& old, const QString& nowText)
{
    const auto num = [](std::int32_t v) { return QString::number(v); };
    const auto flag = OldValue::flagText;
    const QString no = flag(false);

    f.PutIniString("DEF", "eFormTop", num(old.FormTop));
    f.PutIniString("DEF", "eFormLeft", num(old.FormLeft));
    f.PutIniString("DEF", "FormTop", num(old.FormTop));
    f.PutIniString("DEF", "FormLeft", num(old.FormLeft));
    f.PutIniString("DEF", "Connect", num(old.Connect));
    f.PutIniString("DEF", "Now", nowText);
    f.PutIniString("DEF", "Splash", no);
    f.PutIniString("DEF", "UserDEF", no);

    f.PutIniString("CTIME", "Count", num(old.Count));
    f.PutIniString("CTIME", "Sum", old.Sum.text());
    f.PutIniString("CTIME", "UseRest", no);
    f.PutIniString("CTIME", "LimitDBL", QStringLiteral("15"));

    f.PutIniString("CTEL", "Mode", num(old.Cs_Mode));
    f.PutIniString("CTEL", "AddMin", num(old.Cs_T_acm));
    f.PutIniString("CTEL", "AddMoney", num(old.Cs_T_acpm));
    f.PutIniString("CTEL", "tMNIn", num(old.Cs_T_inm));
    f.PutIniString("CTEL", "tMNOut", num(old.Cs_T_edm));
    f.PutIniString("CTEL", "MNAddMin", num(old.Cs_T_mcm));
    f.PutIniString("CTEL", "MNAddCost", num(old.Cs_T_mcpm));
    f.PutIniString("CTEL", "Sum", num(old.Cs_TEL));

    f.PutIniString("CPRB", "Mode", num(old.Cs_Mode));
    f.PutIniString("CPRB", "AddMin", num(old.Cs_P_acm));
    f.PutIniString("CPRB", "AddCost", num(old.Cs_P_acpm));
    f.PutIniString("CPRB", "AddLimit", num(old.Cs_P_aclm));
    f.PutIniString("CPRB", "Base", num(old.Cs_P_bc));
    f.PutIniString("CPRB", "bLimit", num(old.Cs_P_bclm));
    f.PutIniString("CPRB", "FixIN", num(old.Cs_P_infc));
    f.PutIniString("CPRB", "FixOut", num(old.Cs_P_edfc));
    f.PutIniString("CPRB", "Sum", num(old.Cs_PRB));

    f.PutIniString("CTCLOSE", "ConTuinfo", flag(old.ConTuinfo));
    f.PutIniString("CTCLOSE", "ConTuinfoFORTH", flag(old.ConTuinfoFRT));
    f.PutIniString("CTCLOSE", "ReDialog", no);
    f.PutIniString("CTCLOSE", "DOpt", num(old.ArOpt));
    f.PutIniString("CTCLOSE", "ArIvStr", QStringLiteral("n"));
    f.PutIniString("CTCLOSE", "ArIvValue", num(old.ArTime));
    f.PutIniString("CTCLOSE", "ArIvNext", QStringLiteral("10"));

    f.PutIniString("CLOG", "ODate", old.ODate.text());
    f.PutIniString("CLOG", "CLOSEDtf", flag(old.CLOSEDtf));
    f.PutIniString("CLOG", "CLOSEDpf", flag(old.CLOSEDpf));
    f.PutIniString("CLOG", "CLOSEtsf", flag(old.CLOSEtsf));
    f.PutIniString("CLOG", "TCloseBL", flag(old.TCloseBL));
    f.PutIniString("CLOG", "PCloseBL", flag(old.PCloseBL));
    f.PutIniString("CLOG", "TCloseDay", num(old.TCloseDay));
    f.PutIniString("CLOG", "PCloseDay", num(old.PCloseDay));

    if (old.BAdd)
        f.PutIniString("ShellEXEC", "BwAdd", *old.BAdd);
    f.PutIniString("ShellEXEC", "NC", no);

    f.PutIniString("FOPT", "Log", flag(old.Log));
    f.PutIniString("FOPT", "LogFN", old.LogFN);
    f.PutIniString("FOPT", "MnthLog", flag(old.MnthLog));
    f.PutIniString("FOPT", "GetIP", flag(old.GetIP));
    f.PutIniString("FOPT", "WndPos", flag(old.WndPos));
    f.PutIniString("FOPT", "StartUp", flag(old.StartUp));
    f.PutIniString("FOPT", "Connect", no);
    f.PutIniString("FOPT", "T_Pop", flag(old.T_Pop));
    f.PutIniString("FOPT", "P_Pop", no);

    f.PutIniString("EFRM", "Start", no);
    f.PutIniString("EFRM", "AutoE", no);
    f.PutIniString("EFRM", "Rest", no);

    f.FlushIni();
    return !f.failed();
}

} // namespace md_INI
