/*
 * Wraps a file chooser service with settings held in members: setFilter stores the filter,
 * ShowOpen or ShowSave build a request from the members, and the outcome is left in m_apiReturn,
 * m_extendedError, m_fileName and m_canceled for the caller to read. The members must be set
 * before a show method is called.
 */
#include "ui/FileDialog.h"

#include "platform/FileChooserService.h"

#include <QRegularExpression>

namespace {

QString withNuls(const QString& text)
{
    QString stored = text;
    // Example: "Text|*.txt|All|*.*" is stored as "Text", "*.txt", "All" and "*.*", each followed
    // by a NUL.
    stored.replace(u'|', QChar(0));
    return stored + QChar(0);
}

// "テキストファイル(*.txt,*.log)" and "*.txt;*.log" become
// "テキストファイル (*.txt *.log)"; "*.*" means every file.
QString desktopFilter(QString description, const QString& patterns)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    description.remove(trailingPatterns);
    QStringList list;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts))
        list << (p.trimmed() == QStringLiteral("*.*") ? QStringLiteral("*") : p.trimmed());
    const QString joined = QStringLiteral("(") + list.join(u' ') + u')';
    return description.isEmpty() ? joined : description + u' ' + joined;
}

QStringList desktopFilters(const QString& stored)
{
    const QStringList parts = stored.split(QChar(0), Qt::SkipEmptyParts);
    QStringList filters;
    // Parts are read as description and pattern pairs; a description with no pattern after it is
    // left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << desktopFilter(parts[i], parts[i + 1]);
    return filters;
}

} // namespace

FileDialog::FileDialog(FileChooserService& chooser) : m_chooser(chooser) {}

void FileDialog::setFilter(const QString& vNewValue)
{
    m_filter = withNuls(vNewValue);
}

void FileDialog::ShowOpen()
{
    show(1);
}

void FileDialog::ShowSave()
{
    show(2);
}

void FileDialog::show(int kind)
{
    // Both results are reset first, so a rejected kind leaves them at zero.
    m_apiReturn = 0;
    m_extendedError = 0;
    if (kind != 1 && kind != 2)
        return;
    // A maximum of zero or less stands for 255 characters, so an accepted path is at most 254
    // characters long.
    const std::int32_t bufferSize = m_maxFileSize > 0 ? m_maxFileSize : 255;
    FileChooserService::Request request;
    request.kind = kind == 1 ? FileChooserService::Kind::Open : FileChooserService::Kind::Save;
    request.owner = m_owner;
    request.title = m_title;
    request.folder = m_initDir;
    request.fileName = m_fileName;
    request.filters = desktopFilters(m_filter);
    // The stored index counts from one; zero or less picks the first filter.
    request.filterIndex = m_filterIndex > 0 ? m_filterIndex - 1 : 0;
    request.defaultSuffix = m_defaultExt;
    const QString chosen = m_chooser.choose(request);
    // The buffer holds the path and its closing NUL; a longer path fails the call.
    if (!chosen.isEmpty() && chosen.size() <= bufferSize - 1) {
        m_apiReturn = 1;
        m_fileName = chosen;
        return;
    }
    if (!chosen.isEmpty())
        m_extendedError = kBufferTooSmall;
    // Reached for an empty choice or a path too long for the buffer; m_canceled is set here only
    // when m_cancelError is on.
    if (m_cancelError)
        m_canceled = true;
}
