// A tessa-history.so that speaks this build's interface but holds no window of
// its own: it asks the context for the settings, so that the test sees it was
// called with the Context the program handed over. The test program links the
// window itself, so loading the real module into it would define every class
// of the window twice.
#include "ui/HistoryModuleInterface.h"

extern "C" Q_DECL_EXPORT const char* tessa_history_interface()
{
    return HistoryModuleInterface::kId.data();
}

extern "C" Q_DECL_EXPORT void tessa_history_show(const frmHistory::Context* context)
{
    context->settings();
}
