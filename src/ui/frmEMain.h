#pragma once

#include "ui/ViewWindow.h"

class ViewFrame;
class ViewLabel;

// The easy view: connection time and alarm time only. Constructing it runs
// its load: position, entry list and the first texts. A double-click on
// "Alarm" restarts the alarm's count-down.
class frmEMain : public ViewWindow {
    Q_OBJECT
public:
    explicit frmEMain(ViewHost& host, QWidget* parent = nullptr);

    void ViewCtrlLeft(const QString& s0 = {}, const QString& s1 = {},
                      const QString& s2 = {}) override;
    // Nothing on this view shows these figures.
    void ViewCtrlRight(const QString& = {}, const QString& = {}, const QString& = {}) override {}
    void ViewCtrlPanel(const QString& = {}, const QString& = {}, const QString& = {}) override {}
    void cTmmResponce(const QString& MsgString) override;

protected:
    void doubleClicked(QWidget* w) override;

private:
    void load();

    ViewFrame* m_fraTime = nullptr;
    ViewLabel* m_lblAlarm = nullptr;
    ViewLabel* m_lblOut0 = nullptr;
    ViewLabel* m_lblOut1 = nullptr;
};
