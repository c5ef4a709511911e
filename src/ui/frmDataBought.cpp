/*
 * Edits the purchases of every plan on a copy taken from the book at construction. The combo
 * chooses which plan's copy fillList shows. add and removeSelected change only that copy and then
 * redraw the list. accept writes every plan's copy back into the book before closing; Cancel
 * rejects without touching the book.
 */
#include "ui/frmDataBought.h"

#include "accounting/c_CostVOL.h"
#include "common/Twips.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/PlanNames.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

QString purchaseText(const Plan::Purchase& p)
{
    // Integer division drops any part of a megabyte. add stores whole megabytes only, so purchases
    // made here lose nothing.
    const auto mb = static_cast<std::int32_t>(p.bytes / c_CostVOL::kBytesPerMB);
    return QStringLiteral("+%1 GB  %2円").arg(OptionsRules::allowanceText(mb, true)).arg(p.yen);
}

} // namespace

frmDataBought::frmDataBought(PlanBook& book, int plan, const OptionsBuild& b, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_book(book)
{
    setObjectName(QStringLiteral("frmDataBought"));
    setWindowTitle(kCaption);
    setFont(b.font());
    setFixedSize(Twips::size(4500, 3300));
    // m_bought[i] matches book.plans[i] by index, which accept relies on when it writes back.
    for (const Plan& p : book.plans)
        m_bought.push_back(p.bought);

    m_cmbPlan = new QComboBox(this);
    m_cmbPlan->setObjectName(QStringLiteral("cmbBoughtPlan"));
    m_cmbPlan->addItems(PlanNames::list(book));
    m_cmbPlan->resize(Twips::size(2400, 330));
    b.row(this, 120, 120, {QStringLiteral("プラン"), m_cmbPlan});
    m_lstBought = new QListWidget(this);
    m_lstBought->setObjectName(QStringLiteral("lstBought"));
    m_lstBought->setGeometry(Twips::rect(120, 540, 3000, 1740));
    m_cmdRemove =
        b.button(this, QStringLiteral("cmdBoughtRemove"), QStringLiteral("削除"), 3240, 540, 1140);
    m_txtGB = b.decimalBox(this, QStringLiteral("txtBoughtGB"), 6);
    m_txtYen = b.numberBox(this, QStringLiteral("txtBoughtYen"), 6);
    auto* add =
        b.button(this, QStringLiteral("cmdBoughtAdd"), QStringLiteral("追加"), 0, 0, 660, 330);
    b.row(
        this, 120, 2385,
        {QStringLiteral("+"), m_txtGB, QStringLiteral("GB"), m_txtYen, QStringLiteral("円"), add});
    auto* ok =
        b.button(this, QStringLiteral("cmdBoughtOK"), QStringLiteral("&OK"), 1860, 2820, 1200);
    ok->setDefault(true);
    auto* cancel = b.button(this, QStringLiteral("cmdBoughtCancel"), QStringLiteral("&Cancel"),
                            3180, 2820, 1200);

    // This is connected after addItems, so the first item becoming current does not call showPlan.
    // setCurrentIndex below calls showPlan only when plan is not 0.
    connect(m_cmbPlan, &QComboBox::currentIndexChanged, this, &frmDataBought::showPlan);
    connect(add, &QPushButton::clicked, this, &frmDataBought::add);
    connect(m_cmdRemove, &QPushButton::clicked, this, &frmDataBought::removeSelected);
    connect(m_lstBought, &QListWidget::currentRowChanged, this,
            [this](int row) { m_cmdRemove->setEnabled(row >= 0); });
    connect(ok, &QPushButton::clicked, this, &frmDataBought::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // An index outside the book falls back to the first plan.
    m_plan = plan >= 0 && plan < static_cast<int>(book.plans.size()) ? plan : 0;
    m_cmbPlan->setCurrentIndex(m_plan);
    // This call is needed for plan 0, where setCurrentIndex changes nothing and showPlan never
    // runs.
    fillList();
}

void frmDataBought::showPlan(int index)
{
    m_plan = index;
    fillList();
}

void frmDataBought::fillList()
{
    m_lstBought->clear();
    for (const Plan::Purchase& p : m_bought[static_cast<std::size_t>(m_plan)])
        m_lstBought->addItem(purchaseText(p));
    // A refilled list has no row chosen, so Remove stays disabled until a row is picked.
    m_cmdRemove->setEnabled(false);
}

void frmDataBought::add()
{
    // Whole megabytes as the allowance takes them; anything else is not bought.
    const std::optional<std::int32_t> mb = OptionsRules::allowanceMB(m_txtGB->text(), true);
    // For an empty, unreadable, zero or negative size, focus stays in the GB box with its text
    // selected, and nothing is added.
    if (!mb || *mb <= 0) {
        m_txtGB->setFocus(Qt::OtherFocusReason);
        m_txtGB->selectAll();
        return;
    }
    // The product is taken in 64 bits, so a large megabyte count cannot overflow the 32-bit value.
    m_bought[static_cast<std::size_t>(m_plan)].push_back(
        {static_cast<std::uint64_t>(*mb) * c_CostVOL::kBytesPerMB,
         OptionsRules::wholeValue(m_txtYen->text())});
    m_txtGB->clear();
    m_txtYen->clear();
    fillList();
}

void frmDataBought::removeSelected()
{
    const int row = m_lstBought->currentRow();
    auto& bought = m_bought[static_cast<std::size_t>(m_plan)];
    // With no row chosen, currentRow gives -1 and nothing is removed.
    if (row < 0 || row >= static_cast<int>(bought.size()))
        return;
    bought.erase(bought.begin() + row);
    fillList();
}

void frmDataBought::accept()
{
    // Every plan is written, including plans whose list was never shown; each gets its copy,
    // edited or not.
    for (std::size_t i = 0; i < m_bought.size(); ++i)
        m_book.plans[i].bought = m_bought[i];
    QDialog::accept();
}
