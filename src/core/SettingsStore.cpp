/*
 * Reads and writes settings through ProfileService, using either the common settings file or the
 * login user's own file, chosen again on every access from the referenced per-user flag. Each
 * string read or write records in m_seen what the file held and what value this program had for
 * the key. A later PutIniString uses that record to tell whether another program changed the key
 * meanwhile, and then either keeps that program's value or overwrites it with a notice on standard
 * error. The typed getters and putters convert through ValueText and go through GetIniString or
 * PutIniString. OneSave defers FlushIni by counting nested holders and flushing once when the last
 * one ends.
 */
#include "core/SettingsStore.h"

#include "core/ValueText.h"
#include "platform/ProfileService.h"

#include <QFile>

#include <cstdio>

namespace {
// Appended to the application directory for the common file, and to the application directory plus
// login name for the per-user file.
const QString kFileName = QStringLiteral("tsDef.ini");
// A stored value equal to this text reads as the caller's default, and GetIniString also uses it
// as the lookup default when the caller gives none.
const QString kDefault = QStringLiteral("Default");
// What a read gives for a missing key; no settings file holds it.
const QString kMissing = QChar(0) + QStringLiteral("missing") + QChar(0);

// Keeps the login name up to its first NUL character and turns an empty result into "_", so the
// per-user file name never equals the common one; "ab\0cd" gives "ab", and "" gives "_".
QString cleanLogin(QString name)
{
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    return name.isEmpty() ? QStringLiteral("_") : name;
}
} // namespace

// userDef is held by reference, so the referenced bool must outlive this store.
SettingsStore::SettingsStore(ProfileService& profile, QString appDir, QString loginUser,
                             const bool& userDef)
    : m_profile(profile), m_appDir(std::move(appDir)), m_login(cleanLogin(std::move(loginUser))),
      m_userDef(userDef)
{
    // Guarantees one trailing slash so file names can be appended directly; "C:/app" becomes
    // "C:/app/".
    if (!m_appDir.endsWith(u'/'))
        m_appDir += u'/';
}

QString SettingsStore::commonFile() const
{
    return m_appDir + kFileName;
}

QString SettingsStore::currentFile() const
{
    // Re-evaluated on every call from the referenced flag; with login "x" and the flag on, this is
    // appDir + "xtsDef.ini".
    return m_userDef ? m_appDir + m_login + kFileName : commonFile();
}

// Reading with the NUL-bracketed sentinel as the default keeps an empty stored value distinct from
// an absent key, which gives nothing.
std::optional<QString> SettingsStore::storedText(const QString& file, const QString& section,
                                                 const QString& key) const
{
    QString v = m_profile.read(file, section, key, kMissing);
    if (v == kMissing)
        return std::nullopt;
    return v;
}

// The m_seen key is the file path plus the lowercased section and key, joined by newlines, so "[A]
// B" and "[a] b" in one file share an entry while the common and per-user files stay apart.
QString SettingsStore::seenKey(const QString& file, const QString& section, const QString& key)
{
    return file + u'\n' + section.toLower() + u'\n' + key.toLower();
}

QString SettingsStore::GetIniString(const QString& section, const QString& key,
                                    const QString& def) const
{
    const QString file = currentFile();
    const std::optional<QString> stored = storedText(file, section, key);
    // For an empty def or a lone NUL the lookup default becomes "Default", which the check below
    // maps back to def, so a missing key always returns def.
    const QString lookup = def.isEmpty() || def == QString(QChar(0)) ? kDefault : def;
    QString v = stored.value_or(lookup);
    // NUL characters are stripped from every result, whether it came from the file or from the
    // default.
    v.remove(QChar(0));
    // A stored value of exactly "Default" also yields def; with def "5" and stored "Default" the
    // result is "5".
    if (v == kDefault)
        v = def;
    // Only reads with a non-empty section and key are recorded, as the file's text (nothing if
    // missing) paired with the returned value.
    if (!section.isEmpty() && !key.isEmpty())
        m_seen[seenKey(file, section, key)] = {stored, v};
    return v;
}

// Replaces the recorded value of a key already in m_seen and does nothing for a key never
// recorded, such as one with an empty section or key.
void SettingsStore::noteValue(const QString& section, const QString& key,
                              const QString& value) const
{
    const auto it = m_seen.find(seenKey(currentFile(), section, key));
    if (it != m_seen.end())
        it->second.value = value;
}

void SettingsStore::PutIniString(const QString& section, const QString& key, const QString& value,
                                 bool flush)
{
    const QString file = currentFile();
    const QString id = seenKey(file, section, key);
    const std::optional<QString> stored = storedText(file, section, key);
    const auto seen = m_seen.find(id);
    // The key was recorded before and the file's text now differs from what was recorded, so
    // something else wrote it.
    if (seen != m_seen.end() && stored != seen->second.inFile) {
        // Another program changed the key since Tessa last read or wrote it.
        if (value == seen->second.value) {
            if (flush)
                FlushIni(); // Tessa did not: the other program's value stays
            return;
        }
        // Both sides changed the key: the notice is printed only when the file does not already
        // hold the same text, and the write below goes ahead either way.
        if (stored != value)
            std::fprintf(stderr,
                         "tessa: %s: [%s] %s was changed by another program too; Tessa's value "
                         "\"%s\" replaces its \"%s\"\n",
                         QFile::encodeName(file).constData(), section.toLocal8Bit().constData(),
                         key.toLocal8Bit().constData(), value.toLocal8Bit().constData(),
                         stored.value_or(QString()).toLocal8Bit().constData());
    }
    // Keys never recorded, keys unchanged in the file, and keys changed on both sides all reach
    // this write.
    m_profile.write(file, section, key, value);
    if (!section.isEmpty() && !key.isEmpty())
        m_seen[id] = {storedText(file, section, key), value};
    if (flush)
        FlushIni();
}

// Inside a OneSave this only marks a flush as wanted and reports success; otherwise it returns
// true when the profile's flush reports no failures.
bool SettingsStore::FlushIni()
{
    if (m_holding > 0) {
        m_flushWanted = true;
        return true;
    }
    return m_profile.flush().empty();
}

bool SettingsStore::isCut(const QString& section, const QString& key) const
{
    return m_profile.isCut(currentFile(), section, key);
}

std::optional<QString> SettingsStore::saveProblem() const
{
    // DEF / UserDEF always goes to the common file, so it must be savable too.
    if (const auto problem = m_profile.saveProblem(currentFile()))
        return problem;
    // Only with the per-user flag on are there two files to check; otherwise currentFile already
    // is the common file.
    if (m_userDef)
        return m_profile.saveProblem(commonFile());
    return std::nullopt;
}

// Cleans both possible files whatever the current state of the per-user flag.
void SettingsStore::removeStaleTemporaries()
{
    m_profile.removeStaleTemporaries(commonFile());
    m_profile.removeStaleTemporaries(m_appDir + m_login + kFileName);
}

// OneSave holders nest: each one increments the holding count, and only the destructor that brings
// it back to zero can flush.
SettingsStore::OneSave::OneSave(SettingsStore& store) : m_store(store)
{
    ++m_store.m_holding;
}

SettingsStore::OneSave::~OneSave()
{
    // The flag is cleared before FlushIni runs, and the count is already zero, so the call goes
    // straight to the profile instead of being deferred again.
    if (--m_store.m_holding == 0 && m_store.m_flushWanted) {
        m_store.m_flushWanted = false;
        m_store.FlushIni();
    }
}

// The typed readers note the value in the form its writer gives it back, so
// that "15.0" read and "15" written is no change of Tessa's.
bool SettingsStore::getFlag(const QString& section, const QString& key, bool def) const
{
    // The default goes to GetIniString in text form so a missing key parses back to def, and text
    // that cannot be parsed also gives def through value_or.
    const bool v =
        ValueText::parseFlag(GetIniString(section, key, ValueText::flagText(def))).value_or(def);
    // Stored "1" reads as true and is noted as "True", so a later putFlag(true) counts as
    // unchanged if another program has since edited the key.
    noteValue(section, key, ValueText::flagText(v));
    return v;
}

std::int32_t SettingsStore::getWhole(const QString& section, const QString& key,
                                     std::int32_t def) const
{
    // parseWhole rounds halves to even and rejects out-of-range numbers; stored "2.5" gives 2 and
    // is noted as "2".
    const std::int32_t v =
        ValueText::parseWhole(GetIniString(section, key, ValueText::wholeText(def))).value_or(def);
    noteValue(section, key, ValueText::wholeText(v));
    return v;
}

double SettingsStore::getReal(const QString& section, const QString& key, double def) const
{
    const double v =
        ValueText::parseNumber(GetIniString(section, key, ValueText::realText(def))).value_or(def);
    // Noted in realText form, so stored "1e3" is noted as "1000".
    noteValue(section, key, ValueText::realText(v));
    return v;
}

DateTime SettingsStore::getDateTime(const QString& section, const QString& key, DateTime def) const
{
    const DateTime v = DateTime::parse(GetIniString(section, key, def.toText())).value_or(def);
    noteValue(section, key, v.toText());
    return v;
}

std::uint64_t SettingsStore::getBytes(const QString& section, const QString& key,
                                      std::uint64_t def) const
{
    const std::uint64_t v =
        ValueText::parseBytes(GetIniString(section, key, ValueText::bytesText(def))).value_or(def);
    noteValue(section, key, ValueText::bytesText(v));
    return v;
}

std::optional<DateTime> SettingsStore::getDay(const QString& section, const QString& key) const
{
    // An empty default is passed, and the result is nothing whenever parse gives nothing for the
    // text read.
    const std::optional<DateTime> stored = DateTime::parse(GetIniString(section, key, {}));
    if (!stored)
        return std::nullopt;
    // Only the date part is kept and noted in date-only text, the form putDay writes, so a stored
    // date with a time counts as that day.
    const DateTime day = stored->date();
    noteValue(section, key, day.toDateText());
    return day;
}

void SettingsStore::putFlag(const QString& section, const QString& key, bool value, bool flush)
{
    PutIniString(section, key, ValueText::flagText(value), flush);
}

void SettingsStore::putWhole(const QString& section, const QString& key, std::int64_t value,
                             bool flush)
{
    PutIniString(section, key, ValueText::wholeText(value), flush);
}

void SettingsStore::putReal(const QString& section, const QString& key, double value, bool flush)
{
    PutIniString(section, key, ValueText::realText(value), flush);
}

void SettingsStore::putDateTime(const QString& section, const QString& key, DateTime value,
                                bool flush)
{
    PutIniString(section, key, value.toText(), flush);
}

void SettingsStore::putBytes(const QString& section, const QString& key, std::uint64_t value,
                             bool flush)
{
    PutIniString(section, key, ValueText::bytesText(value), flush);
}

void SettingsStore::putDay(const QString& section, const QString& key, DateTime day, bool flush)
{
    PutIniString(section, key, day.toDateText(), flush);
}
