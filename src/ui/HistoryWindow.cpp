#include "ui/HistoryWindow.h"

#include <QFileInfo>
#include <QLibrary>

namespace HistoryWindow {

namespace {
using ShowFunction = void (*)(const frmHistory::Context*);
const QString kModule = QStringLiteral("tessa-history.so");
} // namespace

QStringList modulePaths(const QString& programDir)
{
    return {programDir + u'/' + kModule,
            programDir + QStringLiteral("/" TESSA_MODULE_FROM_BIN "/") + kModule};
}

std::optional<QString> show(const frmHistory::Context& context, const QString& programDir)
{
    static ShowFunction showWindow = nullptr; // the module stays loaded once it is
    if (!showWindow) {
        QString problems;
        for (const QString& path : modulePaths(programDir)) {
            if (!QFileInfo::exists(path))
                continue;
            QLibrary module(path);
            // Every symbol now: one the program lacks fails here, not in the middle of a click.
            module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            showWindow = reinterpret_cast<ShowFunction>(module.resolve("tessa_history_show"));
            if (showWindow)
                break;
            problems += module.errorString() + u'\n';
        }
        if (!showWindow)
            return problems.isEmpty() ? kModule + QStringLiteral(" が見つかりません") : problems;
    }
    showWindow(&context);
    return std::nullopt;
}

} // namespace HistoryWindow
