#include "core/AppOptions.h"

#include "core/SettingsStore.h"

QString AppOptionsRecord::defaultLogFile(const SettingsStore& store)
{
    return store.GetAppDir() + QStringLiteral("MyLog.log");
}

void AppOptionsRecord::load(SettingsStore& s)
{
    // UserDEF first, while the per-user flag is still off: it always lives in the common file.
    UserDEF = false;
    UserDEF = s.getFlag("DEF", "UserDEF", false);
    Splash = s.getFlag("DEF", "Splash", false);
    Log = s.getFlag("FOPT", "Log", false);
    LogFN = s.GetIniString("FOPT", "LogFN", defaultLogFile(s));
    // The beginning of a longer path names another file: as unusable as a missing folder.
    if (s.isCut("FOPT", "LogFN"))
        LogFN = defaultLogFile(s);
    GetIP = s.getFlag("FOPT", "GetIP", false);
    WndPos = s.getFlag("FOPT", "WndPos", false);
    MnthLog = s.getFlag("FOPT", "MnthLog", false);
    StartUp = s.getFlag("FOPT", "StartUp", false);
    Connect = s.getFlag("FOPT", "Connect", false);
    T_Pop = s.getFlag("FOPT", "T_Pop", false);
    P_Pop = s.getFlag("FOPT", "P_Pop", false);
    Start = s.getFlag("EFRM", "Start", false);
    AutoE = s.getFlag("EFRM", "AutoE", false);
    Rest = s.getFlag("EFRM", "Rest", false);
}

void AppOptionsRecord::save(SettingsStore& s, const QString& nowText)
{
    s.PutIniString("DEF", "Now", nowText);
    s.putFlag("DEF", "Splash", Splash);
    s.putFlag("FOPT", "Log", Log);
    s.PutIniString("FOPT", "LogFN", LogFN);
    s.putFlag("FOPT", "GetIP", GetIP);
    s.putFlag("FOPT", "WndPos", WndPos);
    s.putFlag("FOPT", "MnthLog", MnthLog);
    s.putFlag("FOPT", "StartUp", StartUp);
    s.putFlag("FOPT", "Connect", Connect);
    s.putFlag("FOPT", "T_Pop", T_Pop);
    s.putFlag("FOPT", "P_Pop", P_Pop);
    s.putFlag("EFRM", "Start", Start);
    s.putFlag("EFRM", "AutoE", AutoE);
    s.putFlag("EFRM", "Rest", Rest);
    // Last, and into the common file: the per-user flag is off while it is written.
    const bool userDef = UserDEF;
    UserDEF = false;
    s.putFlag("DEF", "UserDEF", userDef);
    UserDEF = userDef;
    s.FlushIni();
}
