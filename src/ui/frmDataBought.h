#pragma once

#include "accounting/PlanBook.h"

#include <QDialog>

class OptionsBuild;
class OptionsTextBox;
class QComboBox;
class QListWidget;
class QPushButton;

// This month's data bought ("+N GB at Y yen") of one plan, added and taken
// off in a small window: from the tray menu for the plan of the entry in use,
// and from the plan page for the plan shown (another plan may be chosen).
// Works on a copy; OK puts every plan's purchases as edited into the book
// given, which its opener then keeps.
class frmDataBought : public QDialog {
    Q_OBJECT
public:
    inline static const QString kCaption = QStringLiteral("追加チャージ");

    frmDataBought(PlanBook& book, int plan, const OptionsBuild& build, QWidget* parent = nullptr);

    void accept() override;

private:
    void showPlan(int index);
    void add();
    void removeSelected();
    void fillList();

    PlanBook& m_book;
    std::vector<std::vector<Plan::Purchase>> m_bought; // each plan's, as edited
    int m_plan = 0;
    QComboBox* m_cmbPlan = nullptr;
    QListWidget* m_lstBought = nullptr;
    OptionsTextBox* m_txtGB = nullptr;
    OptionsTextBox* m_txtYen = nullptr;
    QPushButton* m_cmdRemove = nullptr;
};
