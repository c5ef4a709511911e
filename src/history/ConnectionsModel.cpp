/*
 * Table model over a vector of ConnectionRecord, which setConnections replaces as a whole inside a
 * model reset. data gives display text through HistoryFormat, raw numbers under kValueRole, and
 * the billing month under kMonthRole. less serves ConnectionFilter's sorting: it compares entries
 * as text and every other column by the number numberOf derives, with unknown optional figures
 * ordered before known ones.
 */
#include "history/ConnectionsModel.h"

#include "history/HistoryFormat.h"

namespace {

// An unknown figure sorts as -1, before every known one.
template <class T> double orderOf(const std::optional<T>& v)
{
    return v ? static_cast<double>(*v) : -1.0;
}

// The sort key of a column: moments become seconds and unknown figures become -1, while columns
// without a case give 0 and so compare equal.
double numberOf(const ConnectionRecord& c, int column)
{
    switch (column) {
    case ConnectionsModel::Start:
        return static_cast<double>(c.start.seconds());
    case ConnectionsModel::End:
        return static_cast<double>(c.end.seconds());
    case ConnectionsModel::Time:
        return static_cast<double>(c.seconds);
    case ConnectionsModel::Received:
        return orderOf(c.receivedBytes);
    case ConnectionsModel::Sent:
        return orderOf(c.sentBytes);
    case ConnectionsModel::Telephone:
        return orderOf(c.telephoneYen);
    case ConnectionsModel::Provider:
        return orderOf(c.providerYen);
    default:
        return 0;
    }
}

template <class T> QVariant variantOf(const std::optional<T>& v)
{
    // Under kValueRole an unknown figure becomes an invalid QVariant rather than a number.
    return v ? QVariant(static_cast<qlonglong>(*v)) : QVariant();
}

} // namespace

ConnectionsModel::ConnectionsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ConnectionsModel::setConnections(std::vector<ConnectionRecord> connections)
{
    // The reset around the move makes attached views and proxies drop indexes into the old rows.
    beginResetModel();
    m_rows = std::move(connections);
    endResetModel();
}

bool ConnectionsModel::less(int rowA, int rowB, int column) const
{
    const ConnectionRecord& a = at(rowA);
    const ConnectionRecord& b = at(rowB);
    // Entries compare as QString, so the order follows UTF-16 code units.
    if (column == Entry)
        return a.entry < b.entry;
    return numberOf(a, column) < numberOf(b, column);
}

int ConnectionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ConnectionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ConnectionsModel::data(const QModelIndex& index, int role) const
{
    // A row past the end gives nothing even when the index itself is valid.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ConnectionRecord& c = at(index.row());
    switch (role) {
    case kMonthRole:
        return c.month;
    case kValueRole:
        switch (index.column()) {
        case Entry:
            return c.entry;
        case Received:
            return variantOf(c.receivedBytes);
        case Sent:
            return variantOf(c.sentBytes);
        case Telephone:
            return variantOf(c.telephoneYen);
        case Provider:
            return variantOf(c.providerYen);
        default:
            // Start, End and Time land here: moments as whole seconds, and the duration as its
            // seconds.
            return static_cast<qlonglong>(numberOf(c, index.column()));
        }
    case Qt::TextAlignmentRole:
        // Entry and the columns up to End are left aligned; the figures are right aligned.
        return index.column() == Entry || index.column() <= End
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DisplayRole:
        // Display text falls through to the column switch below, and every other role gets
        // nothing.
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case Start:
        return HistoryFormat::moment(c.start);
    case End:
        return HistoryFormat::moment(c.end);
    case Time:
        return HistoryFormat::time(c.seconds);
    case Entry: {
        // An empty entry name shows the unknown marker instead of a blank cell.
        if (c.entry.isEmpty())
            return HistoryFormat::kUnknown;
        QString shown = c.entry;
        // CRLF is replaced first so it becomes one space rather than two.
        return shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(u'\r', u' ')
            .replace(u'\n', u' ');
    }
    case Received:
        return HistoryFormat::volume(c.receivedBytes);
    case Sent:
        return HistoryFormat::volume(c.sentBytes);
    case Telephone:
        return HistoryFormat::yen(c.telephoneYen);
    case Provider:
        return HistoryFormat::yen(c.providerYen);
    default:
        return {};
    }
}

QVariant ConnectionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and non-display roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t* const kNames[] = {u"開始", u"終了", u"時間",     u"エントリ",
                                             u"受信", u"送信", u"電話料金", u"プロバイダ料金"};
    // Sections outside the column range give an empty variant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(kNames[section]) : QVariant();
}
