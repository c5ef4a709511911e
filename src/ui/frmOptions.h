#pragma once

#include "ui/OptionsBuild.h"

#include <QDialog>
#include <array>
#include <memory>

struct OptionsContext;
class OptionsAlarmPage;
class OptionsChargePages;
class OptionsClosingPages;
class OptionsGeneralPages;
class OptionsVolumePage;
class QComboBox;
class QPushButton;

// The options dialog: nine pages chosen from a list or with two arrows. It
// copies the settings into its controls when it opens and back on OK or
// Apply; a few controls act at once. While a connection is up the two charge
// pages and the volume page are shown locked. The current view carries the dialog-open mark while
// it is open.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 9;
    static constexpr int kTelephonePage = 4;
    static constexpr int kProviderPage = 5;
    static constexpr int kVolumePage = 8;
    inline static const QString kCaption = QStringLiteral("機能設定");
    inline static const QString kLockedCaption = QStringLiteral("接続中は変更できません。");

    frmOptions(OptionsContext& context, QWidget* parent = nullptr);
    ~frmOptions() override;

    void LoadOptions();
    void ApplyOptions();
    int currentPage() const;
    void selectPage(int index);

    void done(int result) override;

private:
    void cmbOptions_Click(int index);
    // Whether a box holds what its setting cannot take; then its page is shown.
    bool refused();
    void enableApply();

    OptionsContext& m_context;
    OptionsBuild m_build;
    QComboBox* m_cmbOptions = nullptr;
    std::array<QWidget*, kPages> m_picOptions{};
    std::unique_ptr<OptionsGeneralPages> m_general;
    std::unique_ptr<OptionsAlarmPage> m_alarm;
    std::unique_ptr<OptionsChargePages> m_charge;
    std::unique_ptr<OptionsClosingPages> m_closing;
    std::unique_ptr<OptionsVolumePage> m_volume;
    QPushButton* m_cmdApply = nullptr;
    bool m_closed = false;
};
