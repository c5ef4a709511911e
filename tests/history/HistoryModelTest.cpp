/*
 * Checks that the history's month and connection tables show the fixture's figures in the view
 * formats, that the connection filter narrows the rows by month and sorts them, and that the CSV,
 * JSON and text exports carry the same figures. Each test loads its data through fixture(), which
 * reads the data files under the fixture settings and adds a month in progress. The data goes into
 * MonthsModel or ConnectionsModel, and the test compares display text, the raw numbers under
 * kValueRole, or exported bytes. The round-trip test parses the exported connections back with
 * RecordFile and reads the months CSV with CsvText::Reader, matching columns by header name, so
 * the exports and the models must agree column for column.
 */
#include "HistoryFixture.h"
#include "history/ConnectionFilter.h"
#include "history/ConnectionsModel.h"
#include "history/HistoryData.h"
#include "history/HistoryExport.h"
#include "history/MonthsModel.h"
#include "history/RecordFile.h"
#include "log/CsvText.h"

#include <gtest/gtest.h>

namespace {

// Collects the display text of every column of row r, so a whole table row can be compared as one
// list.
QStringList row(const QAbstractItemModel& m, int r)
{
    QStringList cells;
    for (int c = 0; c < m.columnCount(); ++c)
        cells << m.index(r, c).data().toString();
    return cells;
}

HistoryData fixture()
{
    HistorySettings s = HistoryFixture::settings();
    // These figures become the month in progress. 5400 seconds shows as 0001:30:00, and 1500000000
    // bytes shows as 1.50 GB.
    s.current.seconds = 5400;
    s.current.count = 3;
    s.current.telephoneYen = 90;
    s.current.providerYen = 0;
    s.current.receivedBytes = 1500000000ULL;
    // The in-progress row shows this base fee of 1800 as its base-included provider figure, while
    // its own provider yen stays 0.
    s.providerBaseYen = 1800;
    return HistoryData::load(s);
}

} // namespace

TEST(MonthsModel, ShowsTheFiguresInTheViewsFormats)
{
    MonthsModel model;
    model.setMonths(fixture().months);
    // There are four rows: three from the files, then the month in progress from the settings. It
    // comes last and is labelled （集計中） even though it shares 2000/02 with the row before it.
    ASSERT_EQ(model.rowCount(), 4);
    // An unknown figure shows as "—". Seconds show as hours padded to four digits, for example
    // 45296 = 12×3600 + 34×60 + 56, which becomes 0012:34:56.
    EXPECT_EQ(row(model, 0), (QStringList{"1999/12", "0012:34:56", "7", "1230円", "2000円",
                                          "3800円", "—", "—", "—"}));
    // 360001 seconds is 100 h 0 min 1 s. 123456789 bytes is 123.456789 MB, which rounds half up to
    // 123.5 MB.
    EXPECT_EQ(row(model, 1), (QStringList{"2000/01", "0100:00:01", "—", "560円", "—", "—",
                                          "123.5 MB", "9.9 MB", "—"}));
    EXPECT_EQ(row(model, 2),
              (QStringList{"2000/02", "—", "—", "—", "800円", "2600円", "—", "—", "—"}));
    EXPECT_EQ(row(model, 3), (QStringList{"2000/02（集計中）", "0001:30:00", "3", "90円", "0円",
                                          "1800円", "1.50 GB", "—", "—"}));
    // kValueRole gives the raw number behind the text. A missing figure gives an invalid QVariant,
    // not zero.
    EXPECT_EQ(model.index(1, MonthsModel::Received).data(MonthsModel::kValueRole).toDouble(),
              123456789.0);
    EXPECT_FALSE(model.index(1, MonthsModel::Count).data(MonthsModel::kValueRole).isValid());
}

// The two provider figures and the volume charge are told apart in the
// table's head, and its tooltips say which is which.
TEST(MonthsModel, TheHeadSaysWhichProviderFigureIsWhich)
{
    MonthsModel model;
    // The three yen figures (750, 2550, 1200) all differ, so each column's shown value proves
    // which field it reads.
    model.setMonths({MonthRecord{202611, false, 60, 1, 0, 750, 5, 6, 2550, 1200}});
    const struct {
        int column;
        const char* head;
        const char* tipPart;
        QString shown;
    } cases[] = {
        {MonthsModel::Provider, "プロバイダ料金（積算）", "MnLog.ini", "750円"},
        {MonthsModel::ProviderWithBase, "プロバイダ料金（基本料込）", "基本料金", "2550円"},
        {MonthsModel::VolumeCharge, "通信量料金", "上限を超えた", "1200円"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(model.headerData(c.column, Qt::Horizontal).toString(), QString::fromUtf8(c.head));
        // Only a distinguishing part of each tooltip is checked, not its whole wording.
        EXPECT_TRUE(model.headerData(c.column, Qt::Horizontal, Qt::ToolTipRole)
                        .toString()
                        .contains(QString::fromUtf8(c.tipPart)));
        EXPECT_EQ(model.index(0, c.column).data().toString(), c.shown);
    }
}

TEST(ConnectionsModel, ShowsTheConnectionsAndFiltersAndSortsThem)
{
    ConnectionsModel model;
    model.setConnections(fixture().connections);
    ASSERT_EQ(model.rowCount(), 6);
    EXPECT_EQ(row(model, 0), (QStringList{"2000/01/05 21:15:03", "2000/01/05 22:01:45",
                                          "0000:46:42", "—", "—", "—", "—", "—"}));
    EXPECT_EQ(row(model, 2),
              (QStringList{"2000/02/10 08:00:00", "2000/02/10 09:00:00", "0001:00:00",
                           "プロバイダA", "1.0 MB", "0.3 MB", "120円", "200円"}));
    EXPECT_EQ(model.index(5, ConnectionsModel::Entry).data().toString(), "二行の 名前");

    // The filter sits over the model. setMonth keeps only that yyyymm month's rows, and 0 lifts
    // the filter again.
    ConnectionFilter filter(model);
    filter.setMonth(200001);
    EXPECT_EQ(filter.rowCount(), 2);
    filter.setMonth(200002);
    ASSERT_EQ(filter.rowCount(), 4);
    // The sort goes by the underlying seconds (3600, 600, 330, 60), not by the text.
    filter.sort(ConnectionsModel::Time, Qt::DescendingOrder);
    QStringList times;
    for (int r = 0; r < filter.rowCount(); ++r)
        times << filter.index(r, ConnectionsModel::Time).data().toString();
    EXPECT_EQ(times, (QStringList{"0001:00:00", "0000:10:00", "0000:05:30", "0000:01:00"}));
    // Unknown volumes come first going up.
    filter.sort(ConnectionsModel::Received, Qt::AscendingOrder);
    // This entry holds a comma, which the CSV round trip below must quote and read back unchanged.
    EXPECT_EQ(filter.index(0, ConnectionsModel::Entry).data().toString(), "会社, 本社");
    filter.setMonth(0);
    EXPECT_EQ(filter.rowCount(), 6);
}

TEST(HistoryExport, MonthsCsvHoldsThePlainNumbers)
{
    const QByteArray csv = HistoryExport::monthsCsv(fixture().months);
    // Months and in_progress are written as yyyy-MM and 0/1, and figures as plain seconds, bytes
    // and yen. An unknown figure is an empty field, never 0. The CSV puts received and sent before
    // provider_with_base, unlike the table, so the round-trip test maps columns by header name.
    EXPECT_EQ(csv, QByteArray("month,in_progress,seconds,count,telephone_yen,provider_yen,"
                              "received_bytes,sent_bytes,provider_with_base_yen,volume_yen\r\n"
                              "1999-12,0,45296,7,1230,2000,,,3800,\r\n"
                              "2000-01,0,360001,,560,,123456789,9876543,,\r\n"
                              "2000-02,0,,,,800,,,2600,\r\n"
                              "2000-02,1,5400,3,90,0,1500000000,,1800,\r\n"));
}

TEST(HistoryExport, CsvReadBackEqualsTheModel)
{
    const HistoryData d = fixture();
    ConnectionsModel connections;
    connections.setConnections(d.connections);
    // The saved bytes begin with the byte-order mark, as an exported file does. The parser must
    // still read every line and skip none.
    const QByteArray saved =
        HistoryExport::kByteOrderMark + HistoryExport::connectionsCsv(connections.connections());
    ConnectionsRead back = RecordFile::parse(saved);
    EXPECT_EQ(back.skippedLines, 0);
    ASSERT_EQ(back.connections.size(), connections.connections().size());
    for (std::size_t i = 0; i < back.connections.size(); ++i) {
        ConnectionRecord expected = connections.connections()[i];
        expected.month = 0; // the file does not hold it
        EXPECT_EQ(back.connections[i], expected) << i;
    }

    MonthsModel months;
    months.setMonths(d.months);
    const QByteArray monthsCsv = HistoryExport::monthsCsv(months.months());
    CsvText::Reader reader(monthsCsv);
    std::vector<QByteArray> fields;
    ASSERT_TRUE(reader.next(fields)); // the header
    // The header is kept so that each table column can find its field by name.
    const std::vector<QByteArray> header = fields;
    // The CSV column of each of the table's figure columns, by its name.
    const char* const names[] = {"month",          "seconds",      "count",
                                 "telephone_yen",  "provider_yen", "provider_with_base_yen",
                                 "received_bytes", "sent_bytes",   "volume_yen"};
    // Adding a table column without a CSV name here stops the build.
    static_assert(std::size(names) == MonthsModel::ColumnCount);
    int r = 0;
    while (reader.next(fields)) {
        // Each row has ten fields: month, in_progress and the eight figures.
        ASSERT_EQ(fields.size(), 10u);
        ASSERT_LT(r, months.rowCount());
        EXPECT_EQ(fields[0], HistoryExport::monthId(months.months()[std::size_t(r)].month));
        // This starts after the month column, which was compared through monthId above.
        for (int c = MonthsModel::Time; c < MonthsModel::ColumnCount; ++c) {
            const QVariant v = months.index(r, c).data(MonthsModel::kValueRole);
            const auto at = std::find(header.begin(), header.end(), QByteArray(names[c]));
            ASSERT_NE(at, header.end()) << names[c];
            const QByteArray& f = fields[std::size_t(at - header.begin())];
            // An invalid model value must match an empty field. Any other value must match as a
            // number.
            if (!v.isValid())
                EXPECT_TRUE(f.isEmpty()) << r << "," << c;
            else
                EXPECT_EQ(f.toDouble(), v.toDouble()) << r << "," << c;
        }
        ++r;
    }
    // Every CSV row matched a model row, and no model row was left over.
    EXPECT_EQ(r, months.rowCount());
}

TEST(HistoryExport, JsonNamesAndNulls)
{
    // The fields left unset on this record come out as null in the JSON, not as 0 and not left
    // out. The entry's quotes and line break are escaped.
    std::vector<ConnectionRecord> one(1);
    one[0].start = DateTime::fromCivil(2000, 2, 11, 12);
    one[0].end = DateTime::fromCivil(2000, 2, 11, 12, 5, 30);
    one[0].seconds = 330;
    one[0].entry = QStringLiteral("会社 \"本社\"\n");
    one[0].telephoneYen = 10;
    EXPECT_EQ(
        HistoryExport::connectionsJson(one),
        QByteArray("{\"connections\":[{\"start\":\"2000-02-11 12:00:00\",\"end\":"
                   "\"2000-02-11 12:05:30\",\"seconds\":330,\"entry\":\"会社 \\\"本社\\\"\\n\","
                   "\"received_bytes\":null,\"sent_bytes\":null,\"telephone_yen\":10,"
                   "\"provider_yen\":null}]}\n"));
    // The second month is the one with every figure known. Its text line is checked below.
    std::vector<MonthRecord> month{
        {202405, true, 60, 1, std::nullopt, 0, 5, std::nullopt, 1800, std::nullopt},
        {202404, false, 60, 1, 7, 750, 5, 6, 2550, 1200}};
    EXPECT_EQ(HistoryExport::monthsJson(month),
              QByteArray("{\"months\":[{\"month\":\"2024-05\",\"in_progress\":true,\"seconds\":60,"
                         "\"count\":1,\"telephone_yen\":null,\"provider_yen\":0,"
                         "\"provider_with_base_yen\":1800,\"received_bytes\":5,"
                         "\"sent_bytes\":null,\"volume_yen\":null},"
                         "{\"month\":\"2024-04\",\"in_progress\":false,\"seconds\":60,"
                         "\"count\":1,\"telephone_yen\":7,\"provider_yen\":750,"
                         "\"provider_with_base_yen\":2550,\"received_bytes\":5,"
                         "\"sent_bytes\":6,\"volume_yen\":1200}]}\n"));
    // The text holds a header line and one line per month, so two months give three lines.
    const QStringList lines = HistoryExport::monthsText(month).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].split(u' ', Qt::SkipEmptyParts),
              (QStringList{"月", "接続時間", "回数", "電話料金", "プロバイダ料金（積算）",
                           "プロバイダ料金（基本料込）", "受信", "送信", "通信量料金"}));
    // The 5 and 6 bytes show as "0.0 MB", which splits into two tokens because the line is split
    // on spaces.
    EXPECT_EQ(lines[2].split(u' ', Qt::SkipEmptyParts),
              (QStringList{"2024/04", "0000:01:00", "1", "7円", "750円", "2550円", "0.0", "MB",
                           "0.0", "MB", "1200円"}));
}

// A long entry name is cut in the terminal's columns, never widening every
// row; CSV and JSON keep it whole.
TEST(HistoryExport, ALongEntryNameIsCutInTheTextOnly)
{
    // The entry is cut to 32 terminal columns, ellipsis included. A CJK character and this face
    // each take two columns. For example, 17 回 are 34 columns, so 15 回 (30 columns) plus … (1) are
    // kept. With 16 a and the faces, 7 faces make 30 columns plus the ellipsis, where an 8th face
    // would make 33.
    const QString kFace = QStringLiteral("\U0001F600"); // two UTF-16 units
    const struct {
        QString entry;
        QString shown;
    } cases[] = {
        {QString(32, u'a'), QString(32, u'a')},
        {QString(33, u'a'), QString(31, u'a') + u'…'},
        {QString(100000, u'x'), QString(31, u'x') + u'…'},
        {QString(16, u'回'), QString(16, u'回')},        // 32 columns
        {QString(17, u'回'), QString(15, u'回') + u'…'}, // 30 + 1
        {QStringLiteral("a") + QString(16, u'回'), QStringLiteral("a") + QString(15, u'回') + u'…'},
        // a character beyond the BMP is never cut in half
        {QString(15, u'a') + kFace.repeated(10), QString(15, u'a') + kFace.repeated(8) + u'…'},
        {QString(16, u'a') + kFace.repeated(10), QString(16, u'a') + kFace.repeated(7) + u'…'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.left(40).toStdString());
        std::vector<ConnectionRecord> one(1);
        one[0].start = DateTime::fromCivil(2000, 2, 11, 12);
        one[0].end = DateTime::fromCivil(2000, 2, 11, 12, 5, 30);
        one[0].seconds = 330;
        one[0].entry = c.entry;
        const QStringList lines =
            HistoryExport::connectionsText(one).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        // When the row is split on double spaces, the entry is its fourth field. It is trimmed of
        // its padding.
        EXPECT_EQ(lines[1].split(QStringLiteral("  "), Qt::SkipEmptyParts).value(3).trimmed(),
                  c.shown);
        // Even the 100000-character entry keeps the row short.
        EXPECT_LT(lines[1].size(), 200);
        EXPECT_TRUE(HistoryExport::connectionsCsv(one).contains(c.entry.toUtf8()));
        EXPECT_TRUE(HistoryExport::connectionsJson(one).contains(c.entry.toUtf8()));
    }
}
