#include "ui/HistoryWindow.h"

#include "ui/HistoryModuleInterface.h"

#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace HistoryWindow {

namespace {

const QString kModule = QStringLiteral("tessa-history.so");

// Why the loaded module may not be called: it is of another build, whose
// window would read a Context of another layout. Nothing of it is called but
// its interface id.
std::optional<QString> refusal(QLibrary& module)
{
    const auto idFunction = reinterpret_cast<HistoryModuleInterface::InterfaceFunction>(
        module.resolve(HistoryModuleInterface::kInterfaceSymbol));
    const QString id = idFunction ? QString::fromUtf8(idFunction()) : QString();
    const QString expected = QString::fromUtf8(HistoryModuleInterface::kId.data());
    if (id == expected)
        return std::nullopt;
    return QStringLiteral("%1 はこの Tessa のモジュールではありません（%2、必要なのは %3）")
        .arg(module.fileName(),
             idFunction ? QStringLiteral("インタフェース ") + id
                        : QStringLiteral("インタフェース ID なし"),
             expected);
}

// Each problem is also a line on stderr: the window shows them only while
// its box is open.
void report(QStringList& problems, const QString& problem)
{
    problems += problem;
    std::fprintf(stderr, "tessa: %s\n", qUtf8Printable(problem));
}

} // namespace

QStringList modulePaths(const QString& programDir)
{
    return {programDir + u'/' + kModule,
            programDir + QStringLiteral("/" TESSA_MODULE_FROM_BIN "/") + kModule};
}

std::optional<QString> show(const frmHistory::Context& context, const QString& programDir)
{
    // The module stays loaded once it is.
    static HistoryModuleInterface::ShowFunction showWindow = nullptr;
    if (!showWindow) {
        QStringList problems;
        for (const QString& path : modulePaths(programDir)) {
            if (!QFileInfo::exists(path))
                continue;
            QLibrary module(path);
            // Every symbol now: one the program lacks fails here, not in the middle of a click.
            module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            if (!module.load()) {
                report(problems, module.errorString());
                continue;
            }
            if (const std::optional<QString> refused = refusal(module)) {
                report(problems, *refused);
                continue;
            }
            showWindow = reinterpret_cast<HistoryModuleInterface::ShowFunction>(
                module.resolve(HistoryModuleInterface::kShowSymbol));
            if (showWindow)
                break;
            report(problems, module.errorString());
        }
        if (!showWindow) {
            if (problems.isEmpty())
                report(problems, kModule + QStringLiteral(" が見つかりません"));
            return problems.join(u'\n');
        }
    }
    showWindow(&context);
    return std::nullopt;
}

} // namespace HistoryWindow
