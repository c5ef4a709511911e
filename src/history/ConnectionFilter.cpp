/*
 * Proxy over ConnectionsModel that hides rows outside the chosen billing month or whose entry the
 * predicate rejects, and sorts by delegating each comparison to the source model's less for the
 * sorted column.
 */
#include "history/ConnectionFilter.h"

#include "history/ConnectionsModel.h"

ConnectionFilter::ConnectionFilter(ConnectionsModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(&source);
}

void ConnectionFilter::setMonth(int yyyymm)
{
    // An unchanged month returns early so views keep their rows without a refilter.
    if (yyyymm == m_month)
        return;
    m_month = yyyymm;
    invalidateRowsFilter();
}

void ConnectionFilter::setEntryShown(EntryShown shown)
{
    m_entryShown = std::move(shown);
    invalidateRowsFilter();
}

bool ConnectionFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const ConnectionRecord& c = m_source.at(sourceRow);
    // Month 0 passes every month, and an empty predicate passes every entry.
    return (m_month == 0 || c.month == m_month) && (!m_entryShown || m_entryShown(c.entry));
}

bool ConnectionFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return m_source.less(left.row(), right.row(), left.column());
}
