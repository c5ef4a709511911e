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
    const auto real = [](const auto& v) -> std::optional<double> {
        return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
    };
    switch (column) {
    case Month:
        return m.month;
    case Time:
        return real(m.seconds);
    case Count:
        return real(m.count);
    case Telephone:
        return real(m.telephoneYen);
    case Provider:
        return real(m.providerYen);
    case Received:
        return real(m.receivedBytes);
    case Sent:
        return real(m.sentBytes);
    default:
        return std::nullopt;
    }
}

int MonthsModel::rowCount(const QModelIndex& parent) const
{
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
    case Received:
        return HistoryFormat::volume(m.receivedBytes);
    case Sent:
        return HistoryFormat::volume(m.sentBytes);
    default:
        return {};
    }
}

QVariant MonthsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t* const kNames[] = {
        u"月", u"接続時間", u"回数", u"電話料金", u"プロバイダ料金", u"受信", u"送信"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(kNames[section]) : QVariant();
}
