#pragma once

#include <QString>

class ProfileService;
struct OldSettings;

// Writing the migrated settings into the common settings file "tsDef.ini" of
// the application directory; never into a per-user file.
namespace md_INI {

class SettingsFile {
public:
    SettingsFile(ProfileService& profile, QString appDir);

    QString GetAppDir() const { return m_appDir; }
    QString path() const;
    // Writes the key; when flush is true, then commits the file to disk.
    void PutIniString(const QString& section, const QString& key, const QString& value,
                      bool flush = false);
    void FlushIni();
    // True when any write or flush so far failed.
    bool failed() const { return m_failed; }

private:
    ProfileService& m_profile;
    QString m_appDir;
    bool m_failed = false;
};

// Writes every key of the settings, in the file's order, and flushes once at
// the end. nowText: the present date and time. True when everything reached the disk.
bool WriteIniSettings(SettingsFile& file, const OldSettings& old, const QString& nowText);

} // namespace md_INI
