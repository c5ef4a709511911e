#pragma once

#include "monitor/AfxSys.h"
#include "ui/ViewHost.h"

// The controller as its views see it: each call forwards to the controller or
// to the shared state it runs on.
class AfxSys::Host : public ViewHost {
public:
    explicit Host(AfxSys& afx) : m_afx(afx) {}

    void showPopupMenu(const QPoint& globalPos) override;
    void ViewOpt() override;
    void FuncInTray() override;
    void extendAlarm() override;
    void showEnumIP(QWidget* owner) override;
    int entryListIndex() const override;
    QIcon currentIcon() const override;
    int currentIconId() const override;
    QString fillEntryCombo(QComboBox& list, int index, bool reportEmpty) override;
    QString cumulativeTimeText() const override;
    QString providerTotalText() const override;
    QString telephoneTotalText() const override;
    bool wndPos() const override;
    bool placesWindows() const override;
    bool getIP() const override;
    void setGetIP(bool on) override;
    bool chargesShowVolume() const override;
    void setChargesShowVolume(bool on) override;
    DateTime now() const override;
    SettingsStore& settings() override;

private:
    AfxSys& m_afx;
};
