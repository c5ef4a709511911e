#pragma once

#include <QObject>
#include <array>

struct OptionsContext;
class OptionsBuild;
class OptionsTextBox;
class QCheckBox;
class QRadioButton;

// The closing-day page and the initial-value page of the options dialog.
class OptionsClosingPages : public QObject {
    Q_OBJECT
public:
    OptionsClosingPages(OptionsContext& context, const OptionsBuild& build, QWidget* closing,
                        QWidget* initial);

    void LoadOptions();
    void ApplyOptions();

signals:
    void changed(); // enables Apply

private:
    void buildClosing(const OptionsBuild& b, QWidget* page);
    void buildInitial(const OptionsBuild& b, QWidget* page);
    // Ticks the month-end box as a click would, unless it is ticked already.
    void tickMonthEnd(int index);
    void chkClose_Click(int index);
    void txtClose_Left(int index);
    void cmdSetDef_Click();

    OptionsContext& m_context;
    std::array<QCheckBox*, 2> m_chkClose{};
    std::array<QWidget*, 2> m_fraClose{}; // fraTessa(13), (14)
    std::array<OptionsTextBox*, 2> m_txtClose{};
    std::array<QRadioButton*, 2> m_optClose{};
    std::array<OptionsTextBox*, 4> m_txtDef{};
};
