#pragma once

#include "ui/ViewWindow.h"

#include <array>

class QAction;
class QMenu;
class ViewFrame;
class ViewLabel;

// The normal view: connection times, charge estimates, status, host name and
// address, the watched entry. Constructing it runs its load: position, entry
// list and the first texts.
class frmNMain : public ViewWindow {
    Q_OBJECT
public:
    explicit frmNMain(ViewHost& host, QWidget* parent = nullptr);

    void ViewCtrlLeft(const QString& s0 = {}, const QString& s1 = {},
                      const QString& s2 = {}) override;
    void ViewCtrlRight(const QString& s3 = {}, const QString& s4 = {},
                       const QString& s5 = {}) override;
    void ViewCtrlPanel(const QString& p0 = {}, const QString& p1 = {},
                       const QString& p2 = {}) override;
    void ViewCtrlVolume(const QString& received, const QString& sent, const QString& month,
                        const QString& left) override;
    void cTmmResponce(const QString& MsgString) override;
    bool chargesShowVolume() const { return m_showVolume; }

    // The address menu of the status panels.
    QMenu* ipMenu() const { return m_mnuPopUp_IP; }

protected:
    void showPanelMenu(const QPoint& globalPos) override;
    void switchCharges() override;

private:
    void buildTitle();
    void buildTimeFrame();
    void buildChargeFrame();
    void buildPanels();
    void buildIpMenu();
    void load();
    void mnuIPONOFF_Toggled(bool checked);
    // Shows the charges or the data volume in the charge frame.
    void showCharges();

    std::array<ViewLabel*, 6> m_lblOut{};
    std::array<ViewLabel*, 3> m_Panels{};
    ViewFrame* m_fraTime = nullptr;
    ViewFrame* m_fraCharges = nullptr;
    std::array<ViewLabel*, 3> m_chargeCaptions{};
    std::array<QString, 3> m_chargeTexts; // the charges, as last given
    std::array<QString, 3> m_volumeTexts; // received, sent, month
    QString m_volumeLeft;
    bool m_showVolume = false;
    int m_captionsRight = 0; // where the captions end beside narrow figures
    QMenu* m_mnuPopUp_IP = nullptr;
    QAction* m_mnuShowIP = nullptr;
};
