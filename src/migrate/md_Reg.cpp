/*
 * Reads the earlier version's values from the store, under application vx3 and section Tessa, into
 * OldSettings. The result starts from the struct's defaults plus three set here from the
 * arguments. Reader then overwrites a field only when the key is present and its text converts. A
 * present value that does not convert keeps the default and its key name is appended to
 * OldSettings::unconverted. A missing key keeps the default silently.
 */
#include "migrate/md_Reg.h"

#include "platform/AppSettingsStore.h"

namespace {

// Reads the old values with their defaults and notes the ones it had to drop.
class Reader {
public:
    // Keeps references only: the store and the list must outlive the Reader. In ReadOldSettings
    // the list is a field of the OldSettings being filled.
    Reader(const AppSettingsStore& store, QStringList& unconverted)
        : m_store(store), m_unconverted(unconverted)
    {
    }

    void number(const char* key, std::int32_t& out) { convert(key, out, OldValue::toNumber); }
    void flag(const char* key, bool& out) { convert(key, out, OldValue::toFlag); }
    void date(const char* key, LocalDateTime& out) { convert(key, out, OldValue::toDate); }
    void sum(const char* key, LocalDateTime& out) { convert(key, out, OldValue::sumToDate); }
    std::optional<QString> text(const char* key) const
    {
        return m_store.value(md_Reg::kApp, md_Reg::kSection, QLatin1String(key));
    }

private:
    // There are three outcomes. An absent key leaves out unchanged. A converted value replaces it.
    // A failed conversion keeps the default and lists the key, so "FormTop" holding text that
    // toNumber rejects stays 0 and appears in unconverted.
    template <typename T, typename F> void convert(const char* key, T& out, F toValue)
    {
        const std::optional<QString> stored = text(key);
        if (!stored)
            return;
        if (const auto v = toValue(*stored))
            out = *v;
        else
            m_unconverted.append(QLatin1String(key));
    }

    const AppSettingsStore& m_store;
    QStringList& m_unconverted;
};

} // namespace

namespace md_Reg {

OldSettings ReadOldSettings(const AppSettingsStore& store, const QString& appDir, QDate today)
{
    OldSettings s;
    // These three defaults depend on the call, so they are set here rather than in the struct:
    // ODate falls back to today, and LogFN to the application directory.
    s.Sum = LocalDateTime{QDate(1900, 1, 1), 0};
    s.ODate = LocalDateTime{today, 0};
    // As with tsDef.ini, appDir must end in a separator for this to name a file inside it.
    s.LogFN = appDir + QStringLiteral("MyLog.log");
    Reader r(store, s.unconverted);
    r.number("FormTop", s.FormTop);
    r.number("FormLeft", s.FormLeft);
    r.flag("ConTuinfo", s.ConTuinfo);
    r.flag("ConTuinfoFRT", s.ConTuinfoFRT);
    r.number("Connect", s.Connect);
    // Sum is read with sumToDate rather than toDate, so its stored form is converted differently
    // from ODate's.
    r.sum("Sum", s.Sum);
    r.number("Count", s.Count);
    r.flag("Log", s.Log);
    // LogFN and BAdd are taken as stored, with no conversion, so they can never be listed as
    // unconverted.
    if (const auto v = r.text("LogFN"))
        s.LogFN = *v;
    r.flag("WndPos", s.WndPos);
    r.flag("MnthLog", s.MnthLog);
    r.flag("StartUp", s.StartUp);
    r.flag("GetIP", s.GetIP);
    r.flag("T_Chk", s.T_Chk);
    r.flag("T_Pop", s.T_Pop);
    // BAdd stays empty when the key is missing, and WriteIniSettings then writes no start page.
    s.BAdd = r.text("BAdd");
    r.number("ArTime", s.ArTime);
    r.number("ArOpt", s.ArOpt);
    r.number("ArApnd", s.ArApnd);
    r.number("Cs_Mode", s.Cs_Mode);
    r.number("Cs_T_acm", s.Cs_T_acm);
    r.number("Cs_T_acpm", s.Cs_T_acpm);
    r.number("Cs_T_inm", s.Cs_T_inm);
    r.number("Cs_T_edm", s.Cs_T_edm);
    r.number("Cs_T_mcm", s.Cs_T_mcm);
    r.number("Cs_T_mcpm", s.Cs_T_mcpm);
    r.number("Cs_P_acm", s.Cs_P_acm);
    r.number("Cs_P_acpm", s.Cs_P_acpm);
    r.number("Cs_P_aclm", s.Cs_P_aclm);
    r.number("Cs_P_bc", s.Cs_P_bc);
    r.number("Cs_P_bclm", s.Cs_P_bclm);
    r.number("Cs_P_infc", s.Cs_P_infc);
    r.number("Cs_P_edfc", s.Cs_P_edfc);
    r.number("Cs_TEL", s.Cs_TEL);
    r.number("Cs_PRB", s.Cs_PRB);
    r.date("ODate", s.ODate);
    r.flag("CLOSEDtf", s.CLOSEDtf);
    r.flag("CLOSEDpf", s.CLOSEDpf);
    r.flag("CLOSEtsf", s.CLOSEtsf);
    r.flag("TCloseBL", s.TCloseBL);
    r.flag("PCloseBL", s.PCloseBL);
    r.number("TCloseDay", s.TCloseDay);
    r.number("PCloseDay", s.PCloseDay);
    return s;
}

} // namespace md_Reg
