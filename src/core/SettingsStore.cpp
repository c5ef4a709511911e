#include "core/SettingsStore.h"

#include "core/ValueText.h"
#include "platform/ProfileService.h"

namespace {
const QString kFileName = QStringLiteral("tsDef.ini");
const QString kDefault = QStringLiteral("Default");

QString cleanLogin(QString name)
{
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    return name.isEmpty() ? QStringLiteral("_") : name;
}
} // namespace

SettingsStore::SettingsStore(ProfileService& profile, QString appDir, QString loginUser,
                             const bool& userDef)
    : m_profile(profile), m_appDir(std::move(appDir)), m_login(cleanLogin(std::move(loginUser))),
      m_userDef(userDef)
{
    if (!m_appDir.endsWith(u'/'))
        m_appDir += u'/';
}

QString SettingsStore::commonFile() const
{
    return m_appDir + kFileName;
}

QString SettingsStore::currentFile() const
{
    return m_userDef ? m_appDir + m_login + kFileName : commonFile();
}

QString SettingsStore::GetIniString(const QString& section, const QString& key,
                                    const QString& def) const
{
    const QString lookup = def.isEmpty() || def == QString(QChar(0)) ? kDefault : def;
    QString v = m_profile.read(currentFile(), section, key, lookup);
    v.remove(QChar(0));
    return v == kDefault ? def : v;
}

void SettingsStore::PutIniString(const QString& section, const QString& key, const QString& value,
                                 bool flush)
{
    m_profile.write(currentFile(), section, key, value);
    if (flush)
        FlushIni();
}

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
    if (m_userDef)
        return m_profile.saveProblem(commonFile());
    return std::nullopt;
}

void SettingsStore::removeStaleTemporaries()
{
    m_profile.removeStaleTemporaries(commonFile());
    m_profile.removeStaleTemporaries(m_appDir + m_login + kFileName);
}

SettingsStore::OneSave::OneSave(SettingsStore& store) : m_store(store)
{
    ++m_store.m_holding;
}

SettingsStore::OneSave::~OneSave()
{
    if (--m_store.m_holding == 0 && m_store.m_flushWanted) {
        m_store.m_flushWanted = false;
        m_store.FlushIni();
    }
}

bool SettingsStore::getFlag(const QString& section, const QString& key, bool def) const
{
    return ValueText::parseFlag(GetIniString(section, key, ValueText::flagText(def))).value_or(def);
}

std::int32_t SettingsStore::getWhole(const QString& section, const QString& key,
                                     std::int32_t def) const
{
    return ValueText::parseWhole(GetIniString(section, key, ValueText::wholeText(def)))
        .value_or(def);
}

double SettingsStore::getReal(const QString& section, const QString& key, double def) const
{
    return ValueText::parseNumber(GetIniString(section, key, ValueText::realText(def)))
        .value_or(def);
}

DateTime SettingsStore::getDateTime(const QString& section, const QString& key, DateTime def) const
{
    return DateTime::parse(GetIniString(section, key, def.toText())).value_or(def);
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
