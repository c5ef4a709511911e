#include "history/RecordFile.h"
#include "history/HistoryExport.h"
#include "log/ConnRecord.h"
#include "log/ConnRecordWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

// The record file as the program writes it and as the history reads it back.
namespace {

constexpr auto kMaxBytes = std::numeric_limits<std::uint64_t>::max();
constexpr auto kMaxYen = std::numeric_limits<std::int64_t>::max();

class RecordFileRoundTrip : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString logPath = dir.filePath("MyLog.log");
    QStringList boxes;

    void append(const ConnRecord::Row& row)
    {
        EXPECT_TRUE(ConnRecordWriter::append(row, logPath, [this](const QString& text, int) {
            boxes.append(text);
            return 1;
        }));
    }

    QByteArray written() const
    {
        QFile f(dir.filePath("MyLog.csv"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

ConnRecord::Row at(DateTime start, std::int64_t seconds, const QString& entry,
                   std::optional<std::uint64_t> received, std::optional<std::uint64_t> sent,
                   std::optional<std::int64_t> telephone, std::optional<std::int64_t> provider)
{
    return {start, start.addSeconds(seconds), seconds, entry, received, sent, telephone, provider};
}

} // namespace

TEST_F(RecordFileRoundTrip, EveryRowTheWriterWritesIsReadBackAsItWas)
{
    const DateTime t = DateTime::fromCivil(1999, 12, 31, 23, 59, 58);
    const ConnRecord::Row rows[] = {
        at(t, 3, QStringLiteral("プロバイダA"), 1000000, 250000, 120, 200), // over midnight
        at(t.addSeconds(3600), 330, QStringLiteral("会社, 本社"), std::nullopt, std::nullopt, 10,
           0),
        at(t.addSeconds(7200), 600, QStringLiteral("\"家\" の回線"), 5000, 6000, 20, 30),
        at(t.addSeconds(9000), 60, QStringLiteral("二行の\r\n名前"), 1, 2, 10, 10),
        at(t.addSeconds(9100), 60, QStringLiteral("lf\nonly, cr\r"), 0, 0, 0, 0),
        at(t.addSeconds(9200), 1, QStringLiteral("\""), 0, std::nullopt, 0, 0),
        at(t.addSeconds(9300), 59, QStringLiteral(" 𠮷野家 "), kMaxBytes, kMaxBytes - 1, kMaxYen,
           kMaxYen),
        at(t.addSeconds(9400), 86400 * 40, QString(), 9007199254740993ULL, 4294967296ULL,
           std::nullopt, std::nullopt),
    };
    for (const ConnRecord::Row& row : rows)
        append(row);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();

    const QByteArray file = written();
    const ConnectionsRead back = RecordFile::parse(file);
    EXPECT_EQ(back.skippedLines, 0);
    ASSERT_EQ(back.connections.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<const ConnRecord::Row&>(back.connections[i]), rows[i]);
        EXPECT_EQ(back.connections[i].month, 0); // the loader's, not the file's
    }
    // Saved from the history, the rows are the file again, byte for byte.
    EXPECT_EQ(HistoryExport::connectionsCsv(back.connections), file);
}

TEST_F(RecordFileRoundTrip, TheHeaderTheWriterWritesIsTheOneTheReaderPassesOver)
{
    const ConnRecord::Row row =
        at(DateTime::fromCivil(2000, 2, 10, 8), 3600, QStringLiteral("x"), 1, 2, 3, 4);
    append(row);
    const QByteArray file = written();
    const QByteArray header =
        "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n";
    ASSERT_TRUE(file.startsWith(header));

    // Two files run together: the second header is passed over too.
    const ConnectionsRead twice = RecordFile::parse(file + file);
    EXPECT_EQ(twice.skippedLines, 0);
    EXPECT_EQ(twice.connections.size(), 2u);

    // A header of other columns is no header: it is a line that does not parse.
    for (const QByteArray& other :
         {QByteArray("start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen\r\n"),
          QByteArray("start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,"
                     "provider_yen,line\r\n"),
          QByteArray("start,end,seconds,entry,sent_bytes,received_bytes,telephone_yen,"
                     "provider_yen\r\n")}) {
        SCOPED_TRACE(other.toStdString());
        const ConnectionsRead r = RecordFile::parse(other + file.mid(header.size()));
        EXPECT_EQ(r.skippedLines, 1);
        EXPECT_EQ(r.connections.size(), 1u);
    }
}

// No record keeps more than its eight fields: a line of nothing but commas
// costs one record whatever its length, and like any line of another shape it
// is one damaged record, skipped, the records around it read.
TEST(RecordFile, ARecordOfMoreFieldsThanItsEightIsOneDamagedRecord)
{
    const QByteArray good = "2000-02-10 08:00:00,2000-02-10 09:00:00,3600,A,1,2,3,4\r\n";
    const QByteArray damaged[] = {
        QByteArray(200000, ',') + "\r\n",
        good.chopped(2) + ",\r\n", // the eight right, then a ninth
        good.chopped(2) + ",\"quoted, with a comma\"\r\n",
        "start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen,\r\n",
    };
    for (const QByteArray& line : damaged) {
        SCOPED_TRACE(line.left(100).toStdString());
        const ConnectionsRead r = RecordFile::parse(good + line + good);
        EXPECT_EQ(r.skippedLines, 1);
        EXPECT_EQ(r.connections.size(), 2u);
    }
}
