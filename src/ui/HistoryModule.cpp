// The entries of the history window's module (tessa-history.so): the window
// and Qt Charts are loaded only when the window first opens.
#include "ui/HistoryModuleInterface.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT const char* tessa_history_interface()
{
    return HistoryModuleInterface::kId.data();
}

extern "C" Q_DECL_EXPORT void tessa_history_show(const frmHistory::Context* context)
{
    static QPointer<frmHistory> open; // one window; it deletes itself when closed
    frmHistory::showFor(open, *context);
}

// The program calls them through these types.
static_assert(
    std::is_same_v<decltype(&tessa_history_interface), HistoryModuleInterface::InterfaceFunction>);
static_assert(std::is_same_v<decltype(&tessa_history_show), HistoryModuleInterface::ShowFunction>);
