#pragma once

#include "history/HistoryRecords.h"

#include <QAbstractTableModel>
#include <vector>

// The months as a table: the figures in the windows' formats for display, the
// plain numbers under kValueRole (nothing for an unknown figure).
class MonthsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Provider is the running total the closing writes to the monthly history,
    // ProviderWithBase the same with the base fee (the normal view's figure).
    enum Column {
        Month,
        Time,
        Count,
        Telephone,
        Provider,
        ProviderWithBase,
        Received,
        Sent,
        VolumeCharge,
        ColumnCount
    };
    static constexpr int kValueRole = Qt::UserRole;

    explicit MonthsModel(QObject* parent = nullptr);

    void setMonths(std::vector<MonthRecord> months);
    const std::vector<MonthRecord>& months() const { return m_months; }
    // The plain number of a figure column; nothing when it is unknown.
    static std::optional<double> value(const MonthRecord& m, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<MonthRecord> m_months;
};
