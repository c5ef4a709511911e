#include "history/ConnectionFilter.h"

#include "history/ConnectionsModel.h"

ConnectionFilter::ConnectionFilter(ConnectionsModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(&source);
}

void ConnectionFilter::setMonth(int yyyymm)
{
    if (yyyymm == m_month)
        return;
    m_month = yyyymm;
    invalidateRowsFilter();
}

bool ConnectionFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return m_month == 0 || m_source.at(sourceRow).month == m_month;
}

bool ConnectionFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return m_source.less(left.row(), right.row(), left.column());
}
