#pragma once

#include <QString>

class QComboBox;
class Ras_;
class ViewForm;

// Routines acting on the dial-up entries and on the current view.
namespace Md_Tsl {

inline const QString kEntryError = QStringLiteral("DialUpEntry Error.");
// The view's tag while the options dialog or the version window is open.
inline const QString kDialogOpen = QStringLiteral("xx");

// Fills a list with the dial-up entries and selects index (taken as a 16-bit
// value; one that cannot be selected selects the first entry, -1 selects none).
// Returns kEntryError for an empty list when reportEmpty is set, else "".
QString FillEntryCombo(Ras_& ras, QComboBox& list, int index, bool reportEmpty);
// Hangs up every connected entry; with showProgress the view's status panel says
// so. A hang-up the system refuses is shown with its reason instead of "OK!"
// (without showProgress it goes to standard error).
void DisconnectAll(Ras_& ras, ViewForm* view, bool showProgress);
// Marks the view while the options dialog or the version window is open.
void SetViewTag(ViewForm* view, bool open);
// Whether the view bears that mark.
bool DialogOpen(const ViewForm* view);

} // namespace Md_Tsl
