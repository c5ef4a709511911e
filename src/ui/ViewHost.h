#pragma once

#include "common/DateTime.h"

#include <QString>

class QComboBox;
class QIcon;
class QPoint;
class QWidget;
class SettingsStore;

// What a view asks of the controller that shows it.
class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Prepares the main pop-up menu and opens it with its right edge at globalPos.
    virtual void showPopupMenu(const QPoint& globalPos) = 0;
    virtual void ViewOpt() = 0;                  // options dialog, modal
    virtual void FuncInTray() = 0;               // hides the current view
    virtual void extendAlarm() = 0;              // restarts the alarm's count-down from now
    virtual void showEnumIP(QWidget* owner) = 0; // the address-listing window, modeless

    virtual int entryListIndex() const = 0; // selection of the controller's entry list
    virtual QIcon currentIcon() const = 0;
    // The resource number of currentIcon(): 101, 102 or 103 (the blink).
    virtual int currentIconId() const = 0;
    // Fills a view's entry list; "DialUpEntry Error." when asked to report an empty list.
    virtual QString fillEntryCombo(QComboBox& list, int index, bool reportEmpty) = 0;

    virtual QString cumulativeTimeText() const = 0; // strAcc_Sum
    virtual QString providerTotalText() const = 0;  // PRB_SumCost + cc_PRBBaseCost
    virtual QString telephoneTotalText() const = 0; // TEL_SumCost

    virtual bool wndPos() const = 0;
    // False when the window system places the windows itself (Wayland): a
    // view's position is then neither applied nor known, so never saved.
    virtual bool placesWindows() const = 0;
    virtual bool getIP() const = 0;
    virtual void setGetIP(bool on) = 0;
    // Whether the normal view's charge frame shows the data volume; switching
    // it makes the controller give the view the present volume.
    virtual bool chargesShowVolume() const = 0;
    virtual void setChargesShowVolume(bool on) = 0;
    virtual DateTime now() const = 0;
    virtual SettingsStore& settings() = 0;
};
