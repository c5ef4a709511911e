#pragma once

#include "common/DateTime.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>

class ProfileService;

// The settings file "tsDef.ini" in the application directory, or the login
// user's "<login>tsDef.ini" beside it while the per-user flag is on.
//
// Another program may change the file while Tessa runs. Each key remembers
// what the file held and what Tessa had when Tessa last read or wrote it; a
// write of a value Tessa has not changed since then leaves a value another
// program put there meanwhile. A key both changed gets Tessa's value, and
// standard error says so.
class SettingsStore {
public:
    // userDef is the per-user flag of the options record; it is looked at on
    // every access, so turning it on during a run moves every later access.
    SettingsStore(ProfileService& profile, QString appDir, QString loginUser, const bool& userDef);

    // The stored value, or def when the key is missing or holds exactly
    // "Default"; a key with an empty value gives the empty text.
    QString GetIniString(const QString& section, const QString& key, const QString& def) const;
    // Reads see the value at once; it reaches the file at the next FlushIni or
    // at the end of the event loop's turn, whichever comes first. Not written
    // when the value is the one Tessa last read or wrote and the file holds
    // another program's value since.
    void PutIniString(const QString& section, const QString& key, const QString& value,
                      bool flush = false);
    // Saves every written file, each in one step. False when one could not be
    // saved (the reason is on standard error); its values are kept for the next try.
    bool FlushIni();
    // Whether the stored value is longer than a read gives back.
    bool isCut(const QString& section, const QString& key) const;
    // Why the settings file cannot be saved, or nothing.
    std::optional<QString> saveProblem() const;
    // Removes what runs killed while saving left beside the settings files.
    void removeStaleTemporaries();

    // Holds the flushes back while it lives and makes one at its end if any
    // was asked for, so that a save made of several flushes reaches the file
    // whole or not at all.
    class OneSave {
    public:
        explicit OneSave(SettingsStore& store);
        ~OneSave();
        OneSave(const OneSave&) = delete;
        OneSave& operator=(const OneSave&) = delete;

    private:
        SettingsStore& m_store;
    };
    QString GetAppDir() const { return m_appDir; }
    QString GetLoginUser() const { return m_login; }

    QString commonFile() const;
    QString currentFile() const;

    // Typed access. A stored text that cannot be converted counts as missing.
    bool getFlag(const QString& section, const QString& key, bool def) const;
    std::int32_t getWhole(const QString& section, const QString& key, std::int32_t def) const;
    double getReal(const QString& section, const QString& key, double def) const;
    DateTime getDateTime(const QString& section, const QString& key, DateTime def) const;
    std::uint64_t getBytes(const QString& section, const QString& key, std::uint64_t def) const;
    // The stored day (midnight); nothing when missing or unreadable.
    std::optional<DateTime> getDay(const QString& section, const QString& key) const;
    void putFlag(const QString& section, const QString& key, bool value, bool flush = false);
    void putWhole(const QString& section, const QString& key, std::int64_t value,
                  bool flush = false);
    void putReal(const QString& section, const QString& key, double value, bool flush = false);
    void putDateTime(const QString& section, const QString& key, DateTime value,
                     bool flush = false);
    void putBytes(const QString& section, const QString& key, std::uint64_t value,
                  bool flush = false);
    // Writes the day alone, "yyyy/mm/dd".
    void putDay(const QString& section, const QString& key, DateTime day, bool flush = false);

private:
    // What Tessa last saw of a key: the file's text (nothing when the key was
    // missing) and Tessa's own value, in the text form its writer gives.
    struct Seen {
        std::optional<QString> inFile;
        QString value;
    };
    std::optional<QString> storedText(const QString& file, const QString& section,
                                      const QString& key) const;
    static QString seenKey(const QString& file, const QString& section, const QString& key);
    // Tessa's value of a key just read, as its writer will give it back.
    void noteValue(const QString& section, const QString& key, const QString& value) const;

    ProfileService& m_profile;
    QString m_appDir;
    QString m_login;
    const bool& m_userDef;
    int m_holding = 0;
    bool m_flushWanted = false;
    mutable std::map<QString, Seen> m_seen;
};
