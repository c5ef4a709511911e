/*
 * Lets the plan page pick, for each dial-up entry, which plan it draws from, in a window built
 * once in the constructor. showWindow rebuilds the table from the dial-up layer's entries plus
 * those the book already names. Each row gets a combo box of plan names with a none item last.
 * takeWindow reads the combo boxes back and writes only the rows that differ straight into the
 * shared PlanBook's entryPlan. It emits changed once if any row did.
 */
#include "ui/OptionsPlanEntries.h"

#include "accounting/PlanBook.h"
#include "common/Twips.h"
#include "platform/DialUpService.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/PlanNames.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

OptionsPlanEntries::OptionsPlanEntries(OptionsContext& context, const OptionsBuild& b,
                                       QWidget* parent, PlanBook& book, int left, int top)
    : QObject(parent), m_context(context), m_book(book)
{
    auto* open = b.button(parent, QStringLiteral("cmdVolEntries"), QStringLiteral("接続ごと…"),
                          left, top, 1050, 330);
    m_window = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("frmVolEntries"));
    m_window->setWindowTitle(QStringLiteral("接続ごとのプラン"));
    m_window->setFont(b.font());
    m_window->setFixedSize(Twips::size(5100, 3420));
    m_table = new QTableWidget(0, 2, m_window);
    m_table->setObjectName(QStringLiteral("tblVolEntries"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("接続"), QStringLiteral("プラン")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setGeometry(Twips::rect(120, 120, 4860, 2730));
    auto* ok = b.button(m_window, QStringLiteral("cmdVolEntriesOK"), QStringLiteral("&OK"), 2460,
                        2970, 1200);
    ok->setDefault(true);
    auto* cancel = b.button(m_window, QStringLiteral("cmdVolEntriesCancel"),
                            QStringLiteral("&Cancel"), 3780, 2970, 1200);
    connect(ok, &QPushButton::clicked, m_window, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, m_window, &QDialog::reject);
    connect(m_window, &QDialog::accepted, this, &OptionsPlanEntries::takeWindow);
    connect(open, &QPushButton::clicked, this, &OptionsPlanEntries::showWindow);
}

void OptionsPlanEntries::showWindow()
{
    QStringList entries;
    m_context.dialUp.listEntries(entries);
    // An entry a plan names that the list lacks now stays, so it can be changed.
    QStringList named = m_book.entryPlan.keys();
    // Sorted so the extra entries follow the listed ones in a stable order.
    named.sort();
    for (const QString& entry : named) {
        if (!entries.contains(entry))
            entries << entry;
    }
    const QStringList plans = PlanNames::list(m_book);
    // The row count is set on every opening, so rows from an earlier opening beyond the new count
    // are dropped and the rest are filled anew.
    m_table->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(entries[row]));
        auto* plan = new QComboBox;
        plan->addItems(plans);
        plan->addItem(kNone);
        const int index = m_book.planOf(entries[row]);
        // The none item sits after all plan names, at index plans.size(): with three names, an
        // entry with no plan selects index 3.
        plan->setCurrentIndex(index == PlanBook::kNoPlan ? static_cast<int>(plans.size()) : index);
        m_table->setCellWidget(row, 1, plan);
    }
    // Not exec(): the options dialog's own loop goes on, as with its other boxes.
    m_window->open();
}

void OptionsPlanEntries::takeWindow()
{
    // The combo index equal to the number of plans is read as none; this matches the last item
    // when PlanNames::list gives one name per plan.
    const int none = static_cast<int>(m_book.plans.size());
    bool moved = false;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString entry = m_table->item(row, 0)->text();
        const int chosen = static_cast<QComboBox*>(m_table->cellWidget(row, 1))->currentIndex();
        const int plan = chosen == none ? PlanBook::kNoPlan : chosen;
        // Rows that match the book's current plan are skipped, so pressing OK without changes
        // emits nothing.
        if (plan == m_book.planOf(entry))
            continue;
        moved = true;
        // The first plan is every unnamed entry's.
        if (plan == 0)
            m_book.entryPlan.remove(entry);
        else
            m_book.entryPlan.insert(entry, plan);
    }
    if (moved)
        emit changed();
}
