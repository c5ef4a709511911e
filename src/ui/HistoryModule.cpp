// The entry of the history window's module (tessa-history.so): the window
// and Qt Charts are loaded only when the window first opens.
#include "ui/frmHistory.h"

extern "C" Q_DECL_EXPORT void tessa_history_show(const frmHistory::Context* context)
{
    static QPointer<frmHistory> open; // one window; it deletes itself when closed
    frmHistory::showFor(open, *context);
}
