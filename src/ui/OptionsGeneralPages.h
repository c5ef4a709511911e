#pragma once

#include <QObject>
#include <array>

struct OptionsContext;
class OptionsBuild;
class OptionsTextBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The general page, the browser page and the log page of the options dialog.
class OptionsGeneralPages : public QObject {
    Q_OBJECT
public:
    OptionsGeneralPages(OptionsContext& context, const OptionsBuild& build, QWidget* general,
                        QWidget* browser, QWidget* log);

    // The rows of the general, browser and log pages.
    void LoadOptions();
    // Last in the load: the login name.
    void LoadUserName();
    void ApplyOptions();

signals:
    void changed(); // enables Apply

private:
    void buildGeneral(const OptionsBuild& b, QWidget* page);
    void buildBrowser(const OptionsBuild& b, QWidget* page);
    void buildLog(const OptionsBuild& b, QWidget* page);
    void chkTELEHO_Click(int index);
    void cmdErase_Click();
    void cmd_Click();
    void fixStartPage(bool leaving);

    OptionsContext& m_context;
    std::array<QCheckBox*, 8> m_chkOption{};
    std::array<QCheckBox*, 2> m_chkTELEHO{};
    QCheckBox* m_chkNotify = nullptr; // desktop notifications instead of boxes
    std::array<QCheckBox*, 2> m_chkEasy{};
    QLabel* m_lblUser = nullptr;
    QComboBox* m_combo = nullptr;
    OptionsTextBox* m_txtLog = nullptr;   // txt(0)
    OptionsTextBox* m_txtStart = nullptr; // txt(1)
    QCheckBox* m_chkShellExec = nullptr;
};
