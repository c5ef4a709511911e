#pragma once

#include "accounting/PlanBook.h"
#include "accounting/PlanCheck.h"

#include <QObject>
#include <array>
#include <optional>

struct OptionsContext;
class OptionsBuild;
class OptionsMeteredLinks;
class OptionsPlanEntries;
class OptionsPlanShapes;
class OptionsTextBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class QRadioButton;

// The volume page of the options dialog, the editor of the plans: the list of
// plans (added, renamed in the list's own box, removed after a question), the
// selected plan's shape with only the boxes of that shape shown, its
// allowance, closing day, what happens past the allowance, rolling limit and
// alarm, the entries with the plan each draws from, and this month's data
// bought. The page edits a copy of the plans; every edit enables Apply, and
// OK or Apply checks every plan and takes the copy. The connection record
// switch and the metered links are the program's, not a plan's.
class OptionsVolumePage : public QObject {
    Q_OBJECT
public:
    OptionsVolumePage(OptionsContext& context, const OptionsBuild& build, QWidget* page);
    ~OptionsVolumePage() override;

    void LoadOptions();
    // OK and Apply ask plansHeld() first and refuse() otherwise.
    void ApplyOptions();
    // Takes the boxes into the selected plan and checks every plan.
    bool plansHeld();
    // Shows the plan and the box at fault with the beep; the reason of a
    // plan's refusal is told in a box, an allowance's on the error line.
    void refuse();

signals:
    void changed(); // enables Apply

private:
    void buildPlans(const OptionsBuild& b, QWidget* f);
    void buildShapes(const OptionsBuild& b, QWidget* f);
    void buildAlarm(const OptionsBuild& b, QWidget* f);
    QWidget* numberBox(const OptionsBuild& b, QWidget* parent, int i);

    void showPlan();
    void takePlan();
    void keepMonthState();
    void showShape(int shape);
    void fillPlanList();
    void selectPlan(int index);
    void renamePlan(const QString& text);
    void addPlan();
    void removePlan();
    void editBought();

    void optVolUnit_Click(bool gigabytes);
    bool allowanceHeld() const;
    void checkAllowance();
    void showOver(int over);
    void chkVolClose_Click();
    void txtVolClose_Left();
    void tickMonthEnd();

    OptionsContext& m_context;
    const OptionsBuild& m_build; // the dialog's, for the window of data bought
    // The plans as the page holds them until OK or Apply.
    PlanBook m_book;
    // The plans as loaded: what the page did not change of a month's state
    // (data bought, carry-over) is taken from the counting at Apply, which
    // may have changed it meanwhile (a purchase from the tray, a closing).
    PlanBook m_loaded;
    int m_current = 0;
    std::optional<PlanCheck::Refusal> m_refusal;
    int m_refused = 0; // the plan of m_refusal

    QComboBox* m_cmbVolPlan = nullptr;
    QPushButton* m_cmdVolPlanRemove = nullptr;
    QComboBox* m_cmbVolShape = nullptr;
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
    bool m_shownInGB = false;                 // the unit the allowance box holds now
    QLabel* m_lblVolAllowance = nullptr;      // the unit hint, or the error line
    std::array<QWidget*, 5> m_allowanceRow{}; // its box, caption, units and hint: not with steps
    // The monthly plan's price and carry-over, in the frame past the allowance.
    OptionsTextBox* m_txtVolPrice = nullptr;
    QCheckBox* m_chkVolCarry = nullptr;
    OptionsPlanShapes* m_shapes = nullptr;
    OptionsMeteredLinks* m_links = nullptr;
    OptionsPlanEntries* m_entries = nullptr;
};
