#pragma once

#include <QObject>
#include <array>

struct OptionsContext;
class OptionsBuild;
class OptionsTextBox;
class QPushButton;

// The telephone page and the provider page of the options dialog.
class OptionsChargePages : public QObject {
    Q_OBJECT
public:
    OptionsChargePages(OptionsContext& context, const OptionsBuild& build, QWidget* telephone,
                       QWidget* provider);

    void LoadOptions();
    void ApplyOptions();

signals:
    void changed(); // enables Apply

private:
    void buildTelephone(const OptionsBuild& b, QWidget* page);
    void buildProvider(const OptionsBuild& b, QWidget* page);
    void chkTELEHO_Click();
    void optAuto_Click(int plan);

    OptionsContext& m_context;
    std::array<OptionsTextBox*, 6> m_txtCost{};
    std::array<OptionsTextBox*, 7> m_txtPCost{};
    QPushButton* m_chkTELEHO = nullptr; // chkTELEHO(2), a toggle drawn as a button
    std::array<QPushButton*, 5> m_optAuto{};
};
