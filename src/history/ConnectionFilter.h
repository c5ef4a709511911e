#pragma once

#include <QSortFilterProxyModel>
#include <functional>

class ConnectionsModel;

// The connections of one billing month (or all) and of the entries shown (a
// plan's), sortable by any column.
class ConnectionFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ConnectionFilter(ConnectionsModel& source, QObject* parent = nullptr);

    // yyyymm; 0 shows every month.
    void setMonth(int yyyymm);
    int month() const { return m_month; }
    // Which entries' connections are shown; none given: every entry's.
    using EntryShown = std::function<bool(const QString& entry)>;
    void setEntryShown(EntryShown shown);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ConnectionsModel& m_source;
    int m_month = 0;
    EntryShown m_entryShown;
};
