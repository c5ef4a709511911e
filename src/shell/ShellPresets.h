#pragma once

#include <QString>
#include <QStringList>

// The start pages offered by the options dialog: host names with a path and
// no scheme. The first is the program's own home page (set when it is built);
// "http://" followed by it is the default start page of the browser.
namespace ShellPresets {

// The home page without its scheme.
inline QString homePageWithoutScheme()
{
    const QString page = QStringLiteral(TESSA_HOMEPAGE);
    const qsizetype at = page.indexOf(QStringLiteral("://"));
    return at < 0 ? page : page.mid(at + 3);
}

inline const QStringList kStartPages = {
    homePageWithoutScheme(),
    QStringLiteral("www.yahoo.co.jp/"),
    QStringLiteral("www.google.co.jp/"),
    QStringLiteral("www.goo.ne.jp/"),
    QStringLiteral("www.nifty.com/"),
    QStringLiteral("www.biglobe.ne.jp/"),
    QStringLiteral("www.excite.co.jp/"),
    QStringLiteral("www.infoweb.ne.jp/"),
};

inline QString defaultStartPage()
{
    return QStringLiteral("http://") + kStartPages.first();
}

} // namespace ShellPresets
