/*
 * Serves application settings from a Wine user.reg or a registry export and deletes a section by
 * rewriting the file. load() reads the file, following links and capped at kMaxBytes, and keeps
 * the parsed RegistryFile; hasSection and value look up the key that keyPath builds. deleteSection
 * parses freshly read bytes, cuts the section's key and its subkeys out, and replaces the file
 * through FileReplace. Every failure leaves a reason in m_error.
 */
#include "platform/registry/RegistryFileStore.h"

#include "platform/files/FileReplace.h"
#include "platform/files/SmallFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

namespace {

const QString kVbRoot = QStringLiteral("Software\\VB and VBA Program Settings");

} // namespace

RegistryFileStore::RegistryFileStore(QString path, bool wine, std::function<QString()> busy)
    : m_path(std::move(path)), m_wine(wine), m_busy(std::move(busy))
{
}

RegistryFileStore RegistryFileStore::wineUserReg(const QString& path, std::function<QString()> busy)
{
    return RegistryFileStore(path, true, std::move(busy));
}

RegistryFileStore RegistryFileStore::regExport(const QString& path)
{
    return RegistryFileStore(path, false, {});
}

QString RegistryFileStore::keyPath(const QString& app, const QString& section) const
{
    const QString path = kVbRoot + u'\\' + app + u'\\' + section;
    // App "A" and section "S" give "Software\VB and VBA Program Settings\A\S" for Wine, with
    // "HKEY_CURRENT_USER\" in front for an export.
    return m_wine ? path : QStringLiteral("HKEY_CURRENT_USER\\") + path;
}

std::optional<QByteArray> RegistryFileStore::readFile()
{
    // A link is followed: a prefix or an export may well live elsewhere.
    const QString target = QFileInfo(m_path).canonicalFilePath();
    // A target that is gone reads as empty bytes, which parse then rejects.
    if (target.isEmpty())
        return QByteArray();
    const std::optional<QByteArray> bytes =
        SmallFile::read(AT_FDCWD, QFile::encodeName(target).constData(), kMaxBytes + 1);
    if (!bytes) {
        m_error = QFileInfo(target).isFile() ? QStringLiteral("ファイルを読めません。")
                                             : QStringLiteral("通常のファイルではありません。");
        return std::nullopt;
    }
    if (bytes->size() > kMaxBytes) {
        m_error = QStringLiteral("ファイルが大きすぎます。");
        return std::nullopt;
    }
    return bytes;
}

bool RegistryFileStore::load()
{
    // Earlier results go first, so a failed load leaves no old file or message behind.
    m_file.reset();
    m_error.clear();
    const bool exists = QFileInfo::exists(m_path);
    if (!exists && m_wine)
        return true; // no Wine prefix here: nothing to bring over
    if (!exists) {
        m_error = QStringLiteral("ファイルがありません。");
        return false;
    }
    // A rewrite that was killed left its temporary copy beside the file.
    if (const QString target = QFileInfo(m_path).canonicalFilePath(); !target.isEmpty())
        FileReplace::removeStaleTemporaries(target);
    const std::optional<QByteArray> bytes = readFile();
    if (!bytes)
        return false;
    // parse writes its reason straight into m_error.
    m_file = RegistryFile::parse(*bytes, m_wine, &m_error);
    return m_file.has_value();
}

bool RegistryFileStore::hasSection(const QString& app, const QString& section) const
{
    return m_file && m_file->find(keyPath(app, section)).has_value();
}

std::optional<QString> RegistryFileStore::value(const QString& app, const QString& section,
                                                const QString& key) const
{
    const std::optional<RegistryFile::Key> k =
        m_file ? m_file->find(keyPath(app, section)) : std::nullopt;
    if (!k)
        return std::nullopt;
    // Names are kept in lower case, so the lookup lowers the key too; a value without text gives
    // nothing, as a missing one does.
    const auto v = k->values.constFind(key.toLower());
    return v == k->values.cend() ? std::nullopt : *v;
}

bool RegistryFileStore::deleteSection(const QString& app, const QString& section)
{
    // Read afresh: the file may have changed since it was loaded. What load()
    // read goes first, so that the file is held once and its new form once.
    m_file.reset();
    const QString target = QFileInfo(m_path).canonicalFilePath();
    // A file that is gone holds no section to delete, which counts as success.
    if (target.isEmpty())
        return true;
    const std::optional<QByteArray> bytes = readFile();
    if (!bytes)
        return false;
    QString error;
    const std::optional<RegistryFile> file = RegistryFile::parse(*bytes, m_wine, &error);
    if (!file) {
        m_error = error;
        return false;
    }
    const QByteArray after = file->without(keyPath(app, section));
    // An unchanged size means without found nothing to cut, so the file is not rewritten.
    if (after.size() == bytes->size())
        return true;
    if (const std::optional<QString> reason = FileReplace::replace(target, after, nullptr)) {
        m_error = *reason;
        return false;
    }
    return true;
}
