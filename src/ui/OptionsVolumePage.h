#pragma once

#include <QObject>
#include <array>

struct OptionsContext;
class OptionsBuild;
class OptionsTextBox;
class QCheckBox;
class QRadioButton;

// The volume page of the options dialog: the monthly allowance, what happens
// past it, and the volume alarm. Every edit enables Apply and takes effect on
// OK or Apply.
class OptionsVolumePage : public QObject {
    Q_OBJECT
public:
    OptionsVolumePage(OptionsContext& context, const OptionsBuild& build, QWidget* page);

    void LoadOptions();
    void ApplyOptions();

signals:
    void changed(); // enables Apply

private:
    void optVolUnit_Click(bool gigabytes);
    void showOver(int over);

    OptionsContext& m_context;
    // (0) allowance, (1) block size, (2) block price, (3) cap, (4) (5) thresholds
    std::array<OptionsTextBox*, 6> m_txtVol{};
    std::array<QRadioButton*, 2> m_optVolUnit{}; // MB, GB
    std::array<QRadioButton*, 2> m_optVolOver{}; // speed cut, per block
    std::array<QRadioButton*, 3> m_optVolAlarm{};
    QCheckBox* m_chkVolNight = nullptr;
    bool m_shownInGB = false; // the unit the allowance box holds now
};
