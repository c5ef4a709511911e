/*
 * Runs a modal QFileDialog built from a Request and returns the chosen path with native
 * separators, or an empty string when the dialog is cancelled.
 */
#include "platform/qt/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>

QString QtFileChooser::choose(const Request& request)
{
    QFileDialog dialog(request.owner, request.title, request.folder);
    const bool open = request.kind == Kind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // A log file that does not exist yet may be chosen too: it is created when written.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        const int index = request.filterIndex;
        // A filterIndex out of range, say 5 with three filters, selects the first filter.
        dialog.selectNameFilter(
            request.filters.value(index >= 0 && index < request.filters.size() ? index : 0));
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned.
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
