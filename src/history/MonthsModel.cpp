/*
 * Shows a list of MonthRecord as a flat Qt table, one row per month and one column per Column
 * value. setMonths swaps in the whole list inside a model reset, so attached views reload. data
 * returns HistoryFormat text for display, and under kValueRole the plain number from value, with
 * an empty QVariant for an unknown figure.
 */
#include "history/MonthsModel.h"

#include "history/HistoryFormat.h"

MonthsModel::MonthsModel(QObject* parent) : QAbstractTableModel(parent) {}

void MonthsModel::setMonths(std::vector<MonthRecord> months)
{
    beginResetModel();
    m_months = std::move(months);
    endResetModel();
}

std::optional<double> MonthsModel::value(const MonthRecord& m, int column)
{
    // Widens any optional integer to double; byte counts above 2^53 round to the nearest double.
    const auto real = [](const auto& v) -> std::optional<double> {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    switch (column) {
    case Month:
        // The month goes out as the number yyyymm, so 202404 orders after 202312.
        return m.month;
    case Time:
        return real(m.seconds);
    case Count:
        return real(m.count);
    case Telephone:
        return real(m.telephoneYen);
    case Provider:
        return real(m.providerYen);
    case ProviderWithBase:
        return real(m.providerWithBaseYen);
    case Received:
        return real(m.receivedBytes);
    case Sent:
        return real(m.sentBytes);
    case VolumeCharge:
        return real(m.volumeYen);
    default:
        return std::nullopt;
    }
}

int MonthsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a cell; a flat table gives it no children.
    return parent.isValid() ? 0 : static_cast<int>(m_months.size());
}

int MonthsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonthsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MonthRecord& m = m_months[static_cast<std::size_t>(index.row())];
    if (role == kValueRole) {
        const auto v = value(m, index.column());
        // An unknown figure gives an invalid QVariant, not 0.
        return v ? QVariant(*v) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() == Month ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Month:
        return HistoryFormat::month(m.month, m.inProgress);
    case Time:
        return HistoryFormat::time(m.seconds);
    case Count:
        return HistoryFormat::count(m.count);
    case Telephone:
        return HistoryFormat::yen(m.telephoneYen);
    case Provider:
        return HistoryFormat::yen(m.providerYen);
    case ProviderWithBase:
        return HistoryFormat::yen(m.providerWithBaseYen);
    case Received:
        return HistoryFormat::volume(m.receivedBytes);
    case Sent:
        return HistoryFormat::volume(m.sentBytes);
    case VolumeCharge:
        return HistoryFormat::yen(m.volumeYen);
    default:
        return {};
    }
}

QVariant MonthsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections inside the column range use the HistoryFormat lists, which must
    // hold ColumnCount entries for at(); every other request falls back to the base class.
    const bool mine = orientation == Qt::Horizontal && section >= 0 && section < ColumnCount;
    if (mine && role == Qt::DisplayRole)
        return HistoryFormat::monthColumns().at(section);
    if (mine && role == Qt::ToolTipRole)
        return HistoryFormat::monthColumnTips().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
