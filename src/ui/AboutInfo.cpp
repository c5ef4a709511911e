/*
 * Builds the version string and finds the documentation file and the mail address that the about
 * windows link to; homePageUrl points at whichever README documentationPath settles on.
 */
#include "ui/AboutInfo.h"

#include <QDir>
#include <QFileInfo>

namespace AboutInfo {

QString versionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}

QString programVersionText()
{
    return versionText(TESSA_VERSION_MAJOR, TESSA_VERSION_MINOR, TESSA_VERSION_PATCH);
}

QString documentationPath(const QString& programDir)
{
    const QString beside = QDir(programDir).filePath(QStringLiteral("README.md"));
    if (QFileInfo(beside).isFile())
        return beside;
    const QString docDir = QDir(programDir).filePath(QStringLiteral(TESSA_DOC_FROM_BIN));
    // cleanPath folds the ".." segments of the relative folder into the path before it is checked.
    const QString packaged = QDir::cleanPath(docDir + QStringLiteral("/README.md"));
    if (QFileInfo(packaged).isFile())
        return packaged;
    const QString source = sourceDocumentationPath();
    if (QFileInfo(source).isFile())
        return source;
    // When no copy exists, the unchecked path beside the program is returned, so the URL may name
    // a missing file.
    return beside;
}

QString sourceDocumentationPath()
{
    return QStringLiteral(TESSA_SOURCE_README);
}

QUrl homePageUrl(const QString& programDir)
{
    return QUrl::fromLocalFile(documentationPath(programDir));
}

QUrl mailUrl()
{
    return QUrl(QStringLiteral("mailto:") + kMailAddress);
}

} // namespace AboutInfo
