/*
 * Tests RegistryFile::parse on exports loaded by RegFiles::data: a Wine user.reg, a REGEDIT4 file
 * in CP932 and a version-5 UTF-16 file. It checks the detected format, lookups through find, and
 * without(), which removes a key with its subkeys and must keep every other byte. Damaged inputs
 * must be refused with a reason. The last test cuts each file at every length and changes each
 * byte, and parse and without must return or refuse there without crashing.
 */
#include "platform/registry/RegistryFile.h"
#include "migrate/RegFiles.h"

#include <gtest/gtest.h>

namespace {

// A key path as user.reg stores it, with no hive; kHkcuTessa is the regedit form with
// HKEY_CURRENT_USER in front.
const QString kTessa = QStringLiteral("Software\\VB and VBA Program Settings\\vx3\\Tessa");
const QString kHkcuTessa = QStringLiteral("HKEY_CURRENT_USER\\") + kTessa;

// Gives "<missing>" when the key or the name is absent. Names are looked up in lower case, as the
// values map holds them. A nullopt stored for a value with no text is passed on, so the two cases
// can be told apart.
std::optional<QString> valueOf(const RegistryFile& file, const QString& key, const QString& name)
{
    const std::optional<RegistryFile::Key> k = file.find(key);
    if (!k || !k->values.contains(name.toLower()))
        return QStringLiteral("<missing>");
    return k->values.value(name.toLower());
}

TEST(RegistryFile, WineUserRegByItsEscapes)
{
    const QByteArray bytes = RegFiles::data("wine/user.reg");
    QString error;
    // The second argument picks the Wine format; false selects the regedit exports.
    const auto file = RegistryFile::parse(bytes, true, &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->format(), RegistryFile::Format::WineUserReg);
    // Key paths match whatever their case.
    EXPECT_EQ(valueOf(*file, kTessa.toUpper(), "formtop"), "1200");
    EXPECT_EQ(valueOf(*file, kTessa, "LogFN"), QStringLiteral("C:\\ソフト\\表.log"));
    EXPECT_EQ(valueOf(*file, "Software\\Wine\\Fonts", "Name"), QStringLiteral("表示 \"q\""));
    EXPECT_EQ(valueOf(*file, "Software\\Wine\\Fonts", "LogPixels"), "96");
    // An empty name stands for the key's default value.
    EXPECT_EQ(valueOf(*file, "Software\\Zeta", ""), "end");
    // A key that shows up only as part of a longer path is not found.
    EXPECT_FALSE(file->find("Software\\VB and VBA Program Settings\\vx3"));
}

TEST(RegistryFile, Regedit4InCp932WhereTrailBytesLookLikeBackslashes)
{
    const QByteArray bytes = RegFiles::data("regedit4/export.reg");
    ASSERT_TRUE(bytes.contains("\x83\x5C")); // "ソ"
    QString error;
    // The trail byte 0x5C must not be taken for an escaping backslash.
    const auto file = RegistryFile::parse(bytes, false, &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->format(), RegistryFile::Format::RegEdit4);
    EXPECT_EQ(valueOf(*file, kHkcuTessa, "LogFN"), QStringLiteral("C:\\ソフト\\表.log"));
    EXPECT_EQ(valueOf(*file, kHkcuTessa, "BAdd"), QStringLiteral("http://例え.jp/"));
    EXPECT_EQ(valueOf(*file, QStringLiteral("HKEY_CURRENT_USER\\Software\\表示"), "名前"),
              QStringLiteral("ソ\\表"));
    EXPECT_EQ(valueOf(*file, QStringLiteral("HKEY_CURRENT_USER\\Software\\ソフト"), "値"),
              QStringLiteral("表"));
}

TEST(RegistryFile, Version5InUtf16WithHexAndDwordValues)
{
    const QByteArray bytes = RegFiles::data("regedit5/export.reg");
    QString error;
    const auto file = RegistryFile::parse(bytes, false, &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->format(), RegistryFile::Format::RegEdit5);
    EXPECT_EQ(valueOf(*file, kHkcuTessa, "Count"), "12");
    EXPECT_EQ(valueOf(*file, kHkcuTessa, "LogFN"), QStringLiteral("C:\\ソ"));
    EXPECT_EQ(valueOf(*file, kHkcuTessa, "Cs_TEL"), "77");
    EXPECT_EQ(valueOf(*file, QStringLiteral("HKEY_CURRENT_USER\\Software\\表示"), "Bin"),
              std::nullopt); // binary: no text
}

// A store file and the same file once the old section has gone.
struct Cut {
    // file and without name RegFiles data; wine selects both the parser's format and the key form
    // passed to without.
    const char* name;
    const char* file;
    const char* without;
    bool wine;
};

// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const Cut& c, std::ostream* os)
{
    *os << c.name;
}

class CutOut : public ::testing::TestWithParam<Cut> {};

TEST_P(CutOut, TheSectionGoesAndEveryOtherByteStays)
{
    const Cut& c = GetParam();
    QString error;
    const QByteArray bytes = RegFiles::data(c.file);
    const QByteArray without = RegFiles::data(c.without);
    ASSERT_FALSE(without.isEmpty());
    ASSERT_GT(bytes.size(), without.size());
    const auto file = RegistryFile::parse(bytes, c.wine, &error);
    ASSERT_TRUE(file) << error.toStdString();
    // The regedit cases pass the key in lower case, so the cut must match the file's header
    // whatever its case.
    EXPECT_EQ(file->without(c.wine ? kTessa : kHkcuTessa.toLower()), without);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CutOut,
    ::testing::Values(
        Cut{"wine", "wine/user.reg", "wine/user-without-tessa.reg", true},
        // A subkey of the section goes with it.
        Cut{"wineSubkey", "wine/user-with-subkey.reg", "wine/user-without-tessa.reg", true},
        Cut{"wineLast", "wine/user-tessa-last.reg", "wine/user-tessa-last-without-tessa.reg", true},
        Cut{"regedit4", "regedit4/export.reg", "regedit4/export-without-tessa.reg", false},
        Cut{"regedit5", "regedit5/export.reg", "regedit5/export-without-tessa.reg", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Damage {
    const char* name;
    QByteArray bytes;
    bool wine;
};

void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, IsRefusedWithAReason)
{
    QString error;
    EXPECT_FALSE(RegistryFile::parse(GetParam().bytes, GetParam().wine, &error));
    // A refusal must also explain itself.
    EXPECT_FALSE(error.isEmpty());
}

// A valid header and key line, so that each case's damage comes after a good start.
const QByteArray kWineHead = "WINE REGISTRY Version 2\n[Software\\\\VB and VBA Program "
                             "Settings\\\\vx3\\\\Tessa] 1\n";
const QByteArray kReg4Head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VB and VBA Program "
                             "Settings\\vx3\\Tessa]\r\n";

// Each case holds one flaw: input cut short inside a token, an unknown or incomplete escape, bytes
// invalid in the file's encoding, a wrong or missing header, a value before any key, a junk line,
// a bad dword, or an odd UTF-16 length or lone surrogate.
INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    ::testing::Values(
        Damage{"wineCutInAString", kWineHead + "\"Sum\"=\"108", true},
        Damage{"wineCutInAName", "WINE REGISTRY Version 2\n[Software\\\\VB and VB", true},
        Damage{"wineCutInHex", kWineHead + "\"B\"=hex:01,02,\\\n", true},
        Damage{"wineUnknownEscape", kWineHead + "\"LogFN\"=\"C:\\q\"\n", true},
        Damage{"wineHexEscapeWithoutDigits", kWineHead + "\"LogFN\"=\"\\xg\"\n", true},
        Damage{"wineBackslashAtTheEnd", kWineHead + "\"LogFN\"=\"C:\\", true},
        Damage{"wineNotUtf8", kWineHead + "\"LogFN\"=\"\x83\x5C\"\n", true},
        Damage{"wineOtherHeader", "WINE REGISTRY Version 1\n", true}, Damage{"wineEmpty", "", true},
        Damage{"wineValueBeforeAnyKey", "WINE REGISTRY Version 2\n\"A\"=\"1\"\n", true},
        Damage{"wineJunkLine", kWineHead + "FormTop=1200\n", true},
        Damage{"wineBadDword", kWineHead + "\"A\"=dword:12\n", true},
        Damage{"reg4UnknownEscape", kReg4Head + "\"LogFN\"=\"C:\\Tessa\"\r\n", false},
        Damage{"reg4NotCp932", kReg4Head + "\"LogFN\"=\"\x83\xFF\"\r\n", false},
        Damage{"reg4CutInAString", kReg4Head + "\"Sum\"=\"10", false},
        Damage{"reg4UnclosedKey", "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\r\n", false},
        Damage{"reg5WithoutItsEncoding",
               "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n",
               false},
        Damage{"reg5Utf8Bom", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n", false},
        Damage{"reg5OddLength",
               QByteArray("\xFF\xFE", 2) +
                   RegFiles::utf16(QStringLiteral("Windows Registry Editor Version 5.00\r\n")) +
                   "x",
               false},
        Damage{"reg5LoneSurrogate",
               QByteArray("\xFF\xFE", 2) +
                   RegFiles::utf16(QStringLiteral("Windows Registry Editor Version 5.00\r\n")) +
                   QByteArray("\x00\xD8\r\x00\n\x00", 6),
               false},
        Damage{"reg5HeaderInA4File",
               QByteArray("\xFF\xFE", 2) + RegFiles::utf16(QStringLiteral("REGEDIT4\r\n")), false},
        Damage{"notAnExport", "[HKEY_CURRENT_USER\\Software]\r\n", false},
        Damage{"emptyExport", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every cut of the three files, and each byte changed to a few telling values,
// parse to a file or a refusal; never to a crash (run under the sanitizers).
TEST(RegistryFile, EveryCutAndChangedByteIsParsedOrRefusedWithoutACrash)
{
    const std::vector<std::pair<QByteArray, bool>> files = {
        {RegFiles::data("wine/user.reg"), true},
        {RegFiles::data("regedit4/export.reg"), false},
        {RegFiles::data("regedit5/export.reg"), false}};
    int refused = 0;
    for (const auto& [bytes, wine] : files) {
        ASSERT_FALSE(bytes.isEmpty());
        // Every length from 0 to one short of the whole file, which is parsed in the tests above.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QString error;
            const QByteArray cut = bytes.left(n);
            // A cut that parses must also get through without().
            if (const auto f = RegistryFile::parse(cut, wine, &error))
                (void)f->without("HKEY_CURRENT_USER\\Software");
            else
                ++refused;
            // Each byte in turn is set to one of these values, which carry meaning in these
            // formats.
            for (const char b : {'\\', '"', '[', ']', '\n', '\0', '\x83', '\xFF'}) {
                QByteArray changed = bytes;
                changed[n] = b;
                if (!RegistryFile::parse(changed, wine, &error))
                    ++refused;
            }
        }
    }
    // At least one refusal shows the damage reached the parser instead of being passed over.
    EXPECT_GT(refused, 0);
}

} // namespace
