#pragma once

#include <QObject>
#include <array>

struct OptionsContext;
class OptionsBuild;
class OptionsMeteredLinks;
class OptionsTextBox;
class QCheckBox;
class QLabel;
class QWidget;
class QRadioButton;

// The volume page of the options dialog: the monthly allowance, the volume
// month's closing day, the connection record switch, what happens past the
// allowance, and the volume alarm. Every edit enables Apply and takes effect
// on OK or Apply. The closing day's box follows the provider's rules.
class OptionsVolumePage : public QObject {
    Q_OBJECT
public:
    OptionsVolumePage(OptionsContext& context, const OptionsBuild& build, QWidget* page);

    void LoadOptions();
    // The allowance is taken only when the box holds an amount it can; OK and
    // Apply check allowanceHeld() first and refuseAllowance() otherwise.
    void ApplyOptions();
    bool allowanceHeld() const;
    // The warning beep and the box in focus with its text selected; the
    // error line already tells what is wrong.
    void refuseAllowance();

signals:
    void changed(); // enables Apply

private:
    void optVolUnit_Click(bool gigabytes);
    void checkAllowance();
    void showOver(int over);
    void chkVolClose_Click();
    void txtVolClose_Left();
    void tickMonthEnd();

    OptionsContext& m_context;
    // (0) allowance, (1) block size, (2) block price, (3) cap, (4) (5) thresholds
    std::array<OptionsTextBox*, 6> m_txtVol{};
    std::array<QRadioButton*, 2> m_optVolUnit{}; // MB, GB
    std::array<QRadioButton*, 2> m_optVolOver{}; // speed cut, per block
    std::array<QRadioButton*, 3> m_optVolAlarm{};
    QCheckBox* m_chkVolNight = nullptr;
    QCheckBox* m_chkVolClose = nullptr; // month end
    QWidget* m_fraVolClose = nullptr;   // the day, shown without month end
    OptionsTextBox* m_txtVolClose = nullptr;
    QCheckBox* m_chkVolRecord = nullptr;
    bool m_shownInGB = false;            // the unit the allowance box holds now
    QLabel* m_lblVolAllowance = nullptr; // the unit hint, or the error line
    OptionsMeteredLinks* m_links = nullptr;
};
