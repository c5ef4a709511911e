#pragma once

#include <QString>
#include <QStringList>

// The start pages offered by the options dialog: host names with a path and
// no scheme. The first is the program's own home page; "http://" followed by
// it is the default start page of the browser.
namespace ShellPresets {

inline const QStringList kStartPages = {
    QStringLiteral("tessaline.example.org/tessa/"),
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
