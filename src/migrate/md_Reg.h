#pragma once

#include "migrate/OldValue.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class AppSettingsStore;

// The earlier version's settings, converted. A value that is missing, or that
// cannot be converted to its kind, holds the key's default.
struct OldSettings {
    std::int32_t FormTop = 0;
    std::int32_t FormLeft = 0;
    bool ConTuinfo = false;
    bool ConTuinfoFRT = false;
    std::int32_t Connect = 0;
    LocalDateTime Sum;
    std::int32_t Count = 0;
    bool Log = false;
    QString LogFN;
    bool WndPos = false;
    bool MnthLog = false;
    bool StartUp = false;
    bool GetIP = false;
    bool T_Chk = false; // read, never written
    bool T_Pop = false;
    std::optional<QString> BAdd; // nothing: the settings' own default start page applies
    std::int32_t ArTime = 30;
    std::int32_t ArOpt = 1;
    std::int32_t ArApnd = 0; // read, never written
    std::int32_t Cs_Mode = 4;
    std::int32_t Cs_T_acm = 3;
    std::int32_t Cs_T_acpm = 10;
    std::int32_t Cs_T_inm = 23;
    std::int32_t Cs_T_edm = 8;
    std::int32_t Cs_T_mcm = 4;
    std::int32_t Cs_T_mcpm = 10;
    std::int32_t Cs_P_acm = 3;
    std::int32_t Cs_P_acpm = 10;
    std::int32_t Cs_P_aclm = 5000;
    std::int32_t Cs_P_bc = 1800;
    std::int32_t Cs_P_bclm = 15;
    std::int32_t Cs_P_infc = 7;
    std::int32_t Cs_P_edfc = 22;
    std::int32_t Cs_TEL = 0;
    std::int32_t Cs_PRB = 0;
    LocalDateTime ODate;
    bool CLOSEDtf = false;
    bool CLOSEDpf = false;
    bool CLOSEtsf = true;
    bool TCloseBL = true;
    bool PCloseBL = true;
    std::int32_t TCloseDay = 0;
    std::int32_t PCloseDay = 0;

    // The old values that were present but could not be converted, by key.
    QStringList unconverted;
};

// Reading the earlier version's settings: application "vx3", section "Tessa".
namespace md_Reg {

inline const QString kApp = QStringLiteral("vx3");
inline const QString kSection = QStringLiteral("Tessa");

// appDir: where the default connection log lies; today: the default closing
// check date.
OldSettings ReadOldSettings(const AppSettingsStore& store, const QString& appDir, QDate today);

} // namespace md_Reg
