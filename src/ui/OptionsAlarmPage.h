#pragma once

#include <QObject>
#include <array>

struct OptionsContext;
class OptionsBuild;
class OptionsTextBox;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

// The connection-time alarm page of the options dialog.
class OptionsAlarmPage : public QObject {
    Q_OBJECT
public:
    OptionsAlarmPage(OptionsContext& context, const OptionsBuild& build, QWidget* page);

    void LoadOptions();
    // Among the options record's rows: the remaining-time flag.
    void LoadRestFlag();
    void ApplyRestFlag();
    void ApplyOptions();

signals:
    void changed(); // enables Apply

private:
    void txtAlarm_Click(int index);

    OptionsContext& m_context;
    std::array<OptionsTextBox*, 2> m_txtAlarm{};
    std::array<QRadioButton*, 6> m_optAlarm{};
    std::array<QCheckBox*, 3> m_chkAlarm{};
    QCheckBox* m_chkRest = nullptr; // chkEasy(2)
    QLabel* m_lblError = nullptr;   // lbl(6)
};
