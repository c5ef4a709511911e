#pragma once

#include <QString>
#include <QUrl>

// The texts and addresses the splash and the version window show.
namespace AboutInfo {

// The maintainers' address, the target of the version window's mail link.
inline const QString kMailAddress = QStringLiteral("tessa-maintainers@users.noreply.example");

// "Version 1.02.0003": minor as two digits, revision as four.
QString versionText(int major, int minor, int revision);
// The version text of this build.
QString programVersionText();

// The documentation, README.md: beside the program (a portable copy), else in
// the documentation folder of the installed tree (../share/doc/tessa), else
// the one of the source tree the program was built from. The path beside the
// program when none exists.
QString documentationPath(const QString& programDir);
// The README.md of the source tree this program was built from.
QString sourceDocumentationPath();
QUrl homePageUrl(const QString& programDir);
QUrl mailUrl();

} // namespace AboutInfo
