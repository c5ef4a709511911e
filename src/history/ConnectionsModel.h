#pragma once

#include "history/HistoryRecords.h"

#include <QAbstractTableModel>
#include <vector>

// The connections as a table; texts are made only for the rows shown. The
// plain values (seconds since the date zero for moments, yen, bytes, the
// entry's name) are under kValueRole, the billing month under kMonthRole.
class ConnectionsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Start, End, Time, Entry, Received, Sent, Telephone, Provider, ColumnCount };
    static constexpr int kValueRole = Qt::UserRole;
    static constexpr int kMonthRole = Qt::UserRole + 1;

    explicit ConnectionsModel(QObject* parent = nullptr);

    void setConnections(std::vector<ConnectionRecord> connections);
    const std::vector<ConnectionRecord>& connections() const { return m_rows; }
    const ConnectionRecord& at(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // Orders two rows by a column; an unknown figure comes before every known one.
    bool less(int rowA, int rowB, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<ConnectionRecord> m_rows;
};
