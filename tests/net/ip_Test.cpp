/*
 * Exercises ip_ over FakeSockets, with every dialog it raises collected in FakeMessageBox. The
 * constructor requests the socket layer and reports a rejected startup as three boxes in a row.
 * The destructor cleans the layer up and reports a failed clean-up as two boxes. Get_ip and
 * Enum_ip read the host name and then resolve it, and the tests check both the text they hand back
 * and the "Err" left on each failure. Startup settings must be on FakeSockets before an ip_ is
 * built, while lookup answers may be changed after it.
 */
#include "net/ip_.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakeSockets.h"

#include <gtest/gtest.h>

namespace {

// Packs four octets into the 4-byte form that AddressText takes and that sockets.addresses holds;
// each octet goes through char, so a value above 127 such as 192 keeps its bit pattern.
QByteArray address(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    const char bytes[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                          static_cast<char>(d)};
    return QByteArray(bytes, 4);
}

using Boxes = std::vector<std::pair<QString, int>>;

// Flattens the shown boxes to (text, style) pairs so whole sequences compare at once, and checks
// on the way that every box carries the same title.
Boxes shownBoxes(const FakeMessageBox& boxes)
{
    Boxes out;
    for (const auto& b : boxes.shown) {
        EXPECT_EQ(b.title, QStringLiteral("Tessa"));
        out.emplace_back(b.text, b.style);
    }
    return out;
}

// kFailed closes every rejected startup; kOld is the middle box for the version and socket-count
// rejections, while a startup error has a middle box of its own.
const QString kFailed = QStringLiteral("エラーにより初期化に失敗。");
const QString kOld = QStringLiteral("Winsock.dll のバージョンが古い可能性があります。");

// One startup scenario: the error startup returns, the version and socket count reported back, and
// the boxes expected in order, empty when startup is accepted.
struct StartupCase {
    const char* name;
    int startupError;
    std::uint16_t version;
    std::int16_t maxSockets;
    Boxes expected;
};

class IpStartup : public ::testing::TestWithParam<StartupCase> {};

} // namespace

TEST_P(IpStartup, ReportsEachFailureInTurn)
{
    const StartupCase& c = GetParam();
    FakeSockets sockets;
    FakeMessageBox boxes;
    sockets.startupError = c.startupError;
    sockets.reported = {c.version, c.maxSockets};
    const ip_ ip(sockets, boxes);
    // Whatever the layer answers, the requested version is 257, the same value as 0x0101.
    EXPECT_EQ(sockets.requestedVersion, 257);
    EXPECT_EQ(shownBoxes(boxes), c.expected);
}

// Traces: 0x0002 with 32767 sockets is accepted, and 0x0001 is shown as version 1.0 and 0x0900 as
// 0.9, so the low byte is printed as the major number. A socket count of 0 or -1 fails the
// at-least-one check.
INSTANTIATE_TEST_SUITE_P(
    Messages, IpStartup,
    ::testing::Values(
        StartupCase{"Works", 0, 0x0101, 1, {}}, StartupCase{"NewerVersion", 0, 0x0002, 32767, {}},
        StartupCase{"NoAnswer",
                    10091,
                    0x0101,
                    1,
                    {{QStringLiteral("Winsock.dll の反応がありません。"), 48},
                     {QStringLiteral("Winsock.dll が正しく存在していない可能性があります。"), 64},
                     {kFailed, 16}}},
        StartupCase{"OldVersion",
                    0,
                    0x0001,
                    8,
                    {{QStringLiteral(
                          "Windows-Sockets version 1.0 は，winsock.dll でサポートされていません。"),
                      48},
                     {kOld, 64},
                     {kFailed, 16}}},
        StartupCase{"VersionZero",
                    0,
                    0x0900,
                    8,
                    {{QStringLiteral(
                          "Windows-Sockets version 0.9 は，winsock.dll でサポートされていません。"),
                      48},
                     {kOld, 64},
                     {kFailed, 16}}},
        StartupCase{"NoSockets",
                    0,
                    0x0101,
                    0,
                    {{QStringLiteral("IP取得には最低 1 個のサポートソケットが必要です。"), 48},
                     {kOld, 64},
                     {kFailed, 16}}},
        StartupCase{"NegativeSockets",
                    0,
                    0x0101,
                    -1,
                    {{QStringLiteral("IP取得には最低 1 個のサポートソケットが必要です。"), 48},
                     {kOld, 64},
                     {kFailed, 16}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The clean-up result is set while the ip_ is still alive, so only its destructor sees the
// failure, and the -1 shows in the first box text.
TEST(IpShutdown, ReportsAFailedCleanUp)
{
    FakeSockets sockets;
    FakeMessageBox boxes;
    {
        ip_ ip(sockets, boxes);
        sockets.cleanupResult = -1;
    }
    EXPECT_EQ(sockets.cleanups, 1);
    EXPECT_EQ(shownBoxes(boxes),
              (Boxes{{QStringLiteral("ソケットエラー：\r\nエラー -1 がクリーンアップ中に発生"), 48},
                     {QStringLiteral("エラーにより終了処理に失敗。"), 16}}));
}

// Two instances on one layer: each constructor counts a start, and after both destructors the
// count is back to 0 with no box shown.
TEST(IpShutdown, CleanUpIsSilentWhenItWorks)
{
    FakeSockets sockets;
    FakeMessageBox boxes;
    {
        ip_ program(sockets, boxes);
        ip_ listing(sockets, boxes);
        EXPECT_EQ(sockets.started, 2) << "each instance starts the layer";
    }
    EXPECT_EQ(sockets.started, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

// Startup is refused, yet leaving the scope still runs a failing clean-up; clearing the startup
// boxes first leaves exactly the two clean-up boxes.
TEST(IpShutdown, LayerThatNeverStartedFailsItsCleanUpToo)
{
    FakeSockets sockets;
    FakeMessageBox boxes;
    sockets.startupError = 10091;
    {
        ip_ ip(sockets, boxes);
        boxes.shown.clear();
    }
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("ソケットエラー：\r\nエラー -1 がクリーンアップ中に発生"));
}

// One FakeSockets and one box collector per test; each test builds its own ip_ on them.
class IpLookup : public ::testing::Test {
protected:
    FakeSockets sockets;
    FakeMessageBox boxes;
};

// Get_ip gives the bare dotted address, while Enum_ip returns the count and ends every address
// with a comma, even a lone one.
TEST_F(IpLookup, OneAddress)
{
    ip_ ip(sockets, boxes);
    sockets.addresses = QList<QByteArray>{address(192, 168, 0, 1)};
    QString host;
    QString addr;
    ip.Get_ip(host, addr);
    EXPECT_EQ(host, QStringLiteral("host"));
    EXPECT_EQ(addr, QStringLiteral("192.168.0.1"));

    EXPECT_EQ(ip.Enum_ip(host, addr), 1);
    EXPECT_EQ(addr, QStringLiteral("192.168.0.1,"));
}

TEST_F(IpLookup, TwoAddressesInTheLayersOrder)
{
    ip_ ip(sockets, boxes);
    sockets.addresses = QList<QByteArray>{address(10, 64, 1, 2), address(192, 168, 0, 1)};
    QString host;
    QString addr;
    ip.Get_ip(host, addr);
    EXPECT_EQ(addr, QStringLiteral("10.64.1.2"));
    EXPECT_EQ(ip.Enum_ip(host, addr), 2);
    EXPECT_EQ(addr, QStringLiteral("10.64.1.2,192.168.0.1,"));
}

// AddressText is static; byte 255 must print as 255 and not as a signed value, and 0 and 10 print
// without padding.
TEST_F(IpLookup, AddressBytesAreUnsignedWithoutLeadingZeros)
{
    EXPECT_EQ(ip_::AddressText(address(255, 0, 10, 200)), QStringLiteral("255.0.10.200"));
    EXPECT_EQ(ip_::AddressText(address(1, 2, 3, 4)), QStringLiteral("1.2.3.4"));
}

// The 17-byte name holds blanks and a NUL followed by more text; only "dialhost" is returned, and
// it is also the name passed on for resolution.
TEST_F(IpLookup, HostNameIsCutAtNulAndTrimmedBeforeResolving)
{
    ip_ ip(sockets, boxes);
    sockets.hostName = QByteArray("  dialhost  \0rest", 17);
    QString host;
    QString addr;
    ip.Get_ip(host, addr);
    EXPECT_EQ(host, QStringLiteral("dialhost"));
    ASSERT_FALSE(sockets.resolvedNames.isEmpty());
    EXPECT_EQ(sockets.resolvedNames.last(), QByteArray("dialhost"));
}

// reset() removes the answer so resolution fails: the host name is kept, addr becomes Err, and
// Enum_ip returns 0 with the same two results.
TEST_F(IpLookup, ResolutionFailureKeepsTheHostName)
{
    ip_ ip(sockets, boxes);
    sockets.addresses.reset();
    QString host;
    QString addr = QStringLiteral("old");
    ip.Get_ip(host, addr);
    EXPECT_EQ(host, QStringLiteral("host"));
    EXPECT_EQ(addr, QStringLiteral("Err"));

    addr = QStringLiteral("old");
    EXPECT_EQ(ip.Enum_ip(host, addr), 0);
    EXPECT_EQ(host, QStringLiteral("host"));
    EXPECT_EQ(addr, QStringLiteral("Err"));
}

// A present but empty address list is handled like no answer at all.
TEST_F(IpLookup, EmptyAnswerCountsAsAFailedResolution)
{
    ip_ ip(sockets, boxes);
    sockets.addresses = QList<QByteArray>{};
    QString host;
    QString addr;
    ip.Get_ip(host, addr);
    EXPECT_EQ(addr, QStringLiteral("Err"));
    EXPECT_EQ(ip.Enum_ip(host, addr), 0);
}

// A host-name failure sets host to Err, leaves addr alone and lets LastErrorText name the code;
// 11003 gets the text for codes outside the listed ones.
TEST_F(IpLookup, HostNameFailureLeavesTheAddressAndNamesTheReason)
{
    ip_ ip(sockets, boxes);
    const struct {
        int code;
        QString text;
    } cases[] = {
        {10014, QStringLiteral("取得用文字列変数のサイズが小さいか，有効なアドレスにありません。")},
        {10036, QStringLiteral("ソケットがブロックされたか，現在処理中でビジー状態です。")},
        {10050, QStringLiteral("ネットワークに接続できません。")},
        {10093, QStringLiteral("未初期化状態。WSAStartupが実行されていません。")},
        {11003, QStringLiteral("現在，取得設定外のエラーコード：取得できませんでした。")},
    };
    for (const auto& c : cases) {
        sockets.hostNameError = c.code;
        QString host;
        QString addr = QStringLiteral("10.0.0.1");
        ip.Get_ip(host, addr);
        EXPECT_EQ(host, QStringLiteral("Err"));
        EXPECT_EQ(addr, QStringLiteral("10.0.0.1")) << "the address is left as it was";
        EXPECT_EQ(ip.LastErrorText(), c.text);
        EXPECT_EQ(ip.Enum_ip(host, addr), 0);
        EXPECT_EQ(addr, QStringLiteral("10.0.0.1"));
    }
    // No name reached resolution during the five failures, so lookup stops once the host name
    // cannot be read.
    EXPECT_TRUE(sockets.resolvedNames.isEmpty());

    // With the error cleared, the next Get_ip succeeds and LastErrorText becomes empty again.
    sockets.hostNameError = 0;
    QString host;
    QString addr;
    ip.Get_ip(host, addr);
    EXPECT_TRUE(ip.LastErrorText().isEmpty());
}
