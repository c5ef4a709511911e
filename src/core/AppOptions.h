#pragma once

#include "platform/DialUpService.h"

#include <QString>
#include <vector>

class SettingsStore;

// The user's general choices, read once at start-up and written once at the end.
struct AppOptionsRecord {
    bool Splash = false; // true: no splash window at start-up
    bool Log = false;
    QString LogFN;
    bool WndPos = false;
    bool MnthLog = false;
    bool StartUp = false;
    bool Connect = false;
    bool UserDEF = false;
    bool Start = false;
    bool AutoE = false;
    bool Rest = false;
    bool GetIP = false;
    bool T_Pop = false;
    bool P_Pop = false;
    bool Notify = false; // notices that ask nothing as desktop notifications, not boxes
    // Connections count on a device NetworkManager judges metered.
    bool NmMetered = true;
    // The Wi-Fi and Ethernet profiles the user counts as metered.
    std::vector<LinkProfile> MeteredLinks;

    // What the dial-up layer is told of the two above.
    MeteredChoice meteredChoice() const;

    static QString defaultLogFile(const SettingsStore& store);
    void load(SettingsStore& store);
    // nowText is the moment of the end, written to DEF / Now.
    void save(SettingsStore& store, const QString& nowText);
};
