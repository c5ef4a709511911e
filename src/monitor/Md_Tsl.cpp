/*
 * Helpers shared by the controller and its views, working through Ras_ on the dial-up entries and
 * through ViewForm on the current view. One helper fills an entry list and picks a selection.
 * Another hangs up each connected entry, with an optional progress line. A pair of functions sets
 * and tests the view tag that marks an open dialog, which the controller checks before bringing
 * the view forward.
 */
#include "monitor/Md_Tsl.h"

#include "monitor/Ras_.h"
#include "ui/ViewForm.h"

#include <QComboBox>
#include <QCoreApplication>

namespace Md_Tsl {

QString FillEntryCombo(Ras_& ras, QComboBox& list, int index, bool reportEmpty)
{
    list.clear();
    list.setEditText(QString());
    const int count = ras.EntryCount();
    // With no entries and reportEmpty set, the cleared list stays empty and the error text is
    // returned. Without reportEmpty, the same case returns "".
    if (count <= 0 && reportEmpty)
        return kEntryError;
    for (int i = 0; i < count; ++i)
        list.addItem(ras.EnumEntries(i));
    // An index of -1 selects nothing. A usable index selects that entry. Anything else, such as 5
    // with three entries, -2, or 70000 (outside 16 bits), selects the first entry when there is
    // one.
    const bool fits16 = index >= -32768 && index <= 32767;
    if (fits16 && index == -1)
        list.setCurrentIndex(-1);
    else if (fits16 && index >= 0 && index < list.count())
        list.setCurrentIndex(index);
    else if (list.count() > 0)
        list.setCurrentIndex(0);
    return QString();
}

void DisconnectAll(Ras_& ras, ViewForm* view, bool showProgress)
{
    const int count = ras.EntryCount();
    for (int i = 0; i < count; ++i) {
        int state = 0;
        QString status;
        double lag = 0;
        // Entries that are not connected are skipped; the search also leaves the found entry in
        // ras for Entry().
        if (!ras.SeekEnumConns(ras.EnumEntries(i), state, status, lag))
            continue;
        const QString progress = ras.Entry() + QStringLiteral("：終了処理中…");
        if (showProgress && view) {
            view->ViewCtrlPanel(progress);
            QCoreApplication::processEvents();
        }
        const std::int32_t result = ras.HangUp();
        // A result of zero counts as success; any other code is turned into the layer's message.
        const QString outcome = result == 0 ? QStringLiteral("OK!") : ras.ErrMsg(result);
        if (showProgress && view) {
            view->ViewCtrlPanel(progress + outcome);
            QCoreApplication::processEvents();
        } else if (result != 0) {
            qWarning("tessa: %s", qPrintable(progress + outcome));
        }
    }
}

void SetViewTag(ViewForm* view, bool open)
{
    if (view)
        view->setTag(open ? kDialogOpen : QString());
}

bool DialogOpen(const ViewForm* view)
{
    return view && view->Tag() == kDialogOpen;
}

} // namespace Md_Tsl
