#pragma once

#include <QSortFilterProxyModel>

class ConnectionsModel;

// The connections of one billing month (or all), sortable by any column.
class ConnectionFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ConnectionFilter(ConnectionsModel& source, QObject* parent = nullptr);

    // yyyymm; 0 shows every month.
    void setMonth(int yyyymm);
    int month() const { return m_month; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ConnectionsModel& m_source;
    int m_month = 0;
};
