/*
 * Checks CsvText: writing one record with quoting only where needed, and the Reader that splits
 * text into records of fields. The Reader tells whether each record was malformed and can cap how
 * many fields it keeps.
 */
#include "log/CsvText.h"

#include <gtest/gtest.h>

TEST(CsvText, QuotesOnlyWhatMustBe)
{
    // Fields with a comma, quote, CR or LF are quoted with inner quotes doubled, and the record
    // ends with CRLF.
    EXPECT_EQ(CsvText::record({"a", "", "b c", "x,y", "say \"hi\"", "two\r\nlines", "lf\n"}),
              QByteArray("a,,b c,\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"lf\n\"\r\n"));
}

TEST(CsvText, ReadsRecordsAsWritten)
{
    struct Case {
        QByteArray text;
        std::vector<std::vector<QByteArray>> records;
        std::vector<bool> malformed;
    } const cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {false, false}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {false, false}}, // LF alone, no end
        {",\r\n", {{"", ""}}, {false}},
        {"\"x,\"\"y\"\"\r\nz\",1\r\n", {{"x,\"y\"\r\nz", "1"}}, {false}},
        {"\"\"\r\n", {{""}}, {false}},
        // Text after the closing quote; a quote never closed swallows the rest.
        {"\"a\"b,c\r\nd\r\n", {{"ab", "c"}, {"d"}}, {true, false}},
        {"1,\"open\r\n2,3\r\n", {{"1", "open\r\n2,3\r\n"}}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each next() fills fields with one record and returns false after the last; malformed()
        // describes the record just read.
        CsvText::Reader reader(c.text);
        std::vector<QByteArray> fields;
        std::size_t n = 0;
        while (reader.next(fields)) {
            ASSERT_LT(n, c.records.size());
            EXPECT_EQ(fields, c.records[n]);
            EXPECT_EQ(reader.malformed(), c.malformed[n]);
            ++n;
        }
        EXPECT_EQ(n, c.records.size());
    }
}

TEST(CsvText, KeepsNoMoreFieldsThanAsked)
{
    // The reader reads the text where it lies: it is kept here.
    const QByteArray text = "a,b,c,d,\"e,\"\"f\"\r\ng,h\r\n" + QByteArray(1000, ',');
    // With a cap of 3, the first record's five fields keep only a, b and c. The trailing 1000
    // commas, which make 1001 empty fields, also keep only three.
    CsvText::Reader reader(text, 3);
    std::vector<QByteArray> fields;
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (std::vector<QByteArray>{"a", "b", "c"}));
    EXPECT_TRUE(reader.malformed()); // more than kept: the record is not whole
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (std::vector<QByteArray>{"g", "h"}));
    EXPECT_FALSE(reader.malformed());
    ASSERT_TRUE(reader.next(fields));
    EXPECT_EQ(fields, (std::vector<QByteArray>{"", "", ""}));
    EXPECT_TRUE(reader.malformed());
    EXPECT_FALSE(reader.next(fields));
}
