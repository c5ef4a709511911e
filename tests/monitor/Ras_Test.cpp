/*
 * Tests Ras_ against FakeDialUp and FakeClock. It covers the phonebook entries Ras_ lists and
 * SeekEnumConns, which finds the connection for an entry, reads its state and status text, and
 * answers whether that counts as connected. The dialling time is half the milliseconds from the
 * first dialling state seen to the first connected poll, reported once through lag. HangUp ends
 * the found connection and sleeps kHangUpWaitMs on the clock. Ras_ is built lazily, so a test can
 * set up the fake line before its entries are first read.
 */
#include "monitor/Ras_.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeDialUp.h"

#include <gtest/gtest.h>

namespace {

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
// No measured lag is negative, so -1 shows that SeekEnumConns left the lag alone.
constexpr double kUntouched = -1;

class Ras_Test : public ::testing::Test {
protected:
    // One poll for `entry`; the results land in the members below.
    bool poll(const QString& entry)
    {
        // Reset before each poll, so a value kept from an earlier poll is never taken for a new
        // measurement.
        lag = kUntouched;
        return ras().SeekEnumConns(entry, state, text, lag);
    }
    Ras_& ras()
    {
        // Built on first use, so entries set on line before this call are the ones listed at
        // creation.
        if (!m_ras)
            m_ras = std::make_unique<Ras_>(line, clock);
        return *m_ras;
    }

    FakeDialUp line;
    FakeClock clock;
    std::int32_t state = -99;
    QString text;
    double lag = kUntouched;

private:
    std::unique_ptr<Ras_> m_ras;
};

TEST_F(Ras_Test, ListsTheEntriesAtCreationAndOnRequest)
{
    line.setEntries({A, B, QStringLiteral("C")});
    EXPECT_EQ(ras().EntryCount(), 3);
    EXPECT_EQ(ras().EnumEntries(0), A);
    EXPECT_EQ(ras().EnumEntries(2), QStringLiteral("C"));
    // Indexes outside 0 to count-1 give an empty string.
    EXPECT_EQ(ras().EnumEntries(3), QString());
    EXPECT_EQ(ras().EnumEntries(-1), QString());
    EXPECT_EQ(ras().Entry(), QString());

    line.setEntries({QStringLiteral("Z")});
    EXPECT_EQ(ras().EntryCount(), 3); // only a re-read changes the list
    // GetEnumEntries98 re-reads the list and returns 0 on success.
    EXPECT_EQ(ras().GetEnumEntries98(), 0);
    EXPECT_EQ(ras().EntryCount(), 1);
    EXPECT_EQ(ras().EnumEntries(0), QStringLiteral("Z"));
}

TEST_F(Ras_Test, AFailedListingGivesTheResultAndWhatWasReported)
{
    line.setEntries({}, DialUpCode::kCannotOpenPhonebook);
    // The failure code is returned and the list is left empty.
    EXPECT_EQ(ras().GetEnumEntries98(), DialUpCode::kCannotOpenPhonebook);
    EXPECT_EQ(ras().EntryCount(), 0);
    EXPECT_EQ(ras().EnumEntries(0), QString());
}

TEST_F(Ras_Test, NamesAreCutAtTheFirstNul)
{
    // Entry names and error texts are both cut at the first NUL character.
    line.setEntries({QStringLiteral("ISP") + QChar(0) + QStringLiteral("junk")});
    EXPECT_EQ(ras().EnumEntries(0), QStringLiteral("ISP"));
    line.setErrorText(700, QStringLiteral("text") + QChar(0) + QStringLiteral("rest"));
    EXPECT_EQ(ras().ErrMsg(700), QStringLiteral("text"));
}

TEST_F(Ras_Test, ListsMoreThan256Entries)
{
    QStringList names;
    // 300 entries, more than 256, must all be listed.
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("E%1").arg(i);
    line.setEntries(names);
    EXPECT_EQ(ras().EntryCount(), 300);
    EXPECT_EQ(ras().EnumEntries(299), QStringLiteral("E299"));
}

TEST_F(Ras_Test, ConnectedEntryAnswersTrueFromTheFirstPollWithoutDialling)
{
    line.setConnection(11, A, 4);
    // A first poll already at state 4 is connected with lag 0, because no dialling was seen. The
    // next connected poll leaves lag untouched, because the time is reported only once.
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(state, 4);
    EXPECT_EQ(text, QStringLiteral(" 接続完了（リンク確立）"));
    EXPECT_EQ(lag, 0);
    EXPECT_EQ(ras().Entry(), A);
    line.setConnection(11, A, 8192);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(lag, kUntouched);
}

TEST_F(Ras_Test, DiallingTimeIsMeasuredOnceFromTheFirstDiallingPoll)
{
    // Polls see 0, 2, 2, 3, 4, 8192, half a second apart.
    const std::vector<std::pair<std::int32_t, bool>> polls{{0, false}, {2, false}, {2, false},
                                                           {3, false}, {4, true},  {8192, true}};
    // lag is half the elapsed time, so (2000 - 500) / 2 = 750; the state 0 poll does not start the
    // clock.
    std::vector<double> lags;
    for (const auto& [s, connected] : polls) {
        line.setConnection(11, A, s);
        EXPECT_EQ(poll(A), connected) << "state " << s;
        EXPECT_EQ(state, s);
        lags.push_back(lag);
        clock.advanceMs(500);
    }
    // The first 2 was seen at 500 ms, the 4 at 2000 ms.
    EXPECT_EQ(lags, (std::vector<double>{kUntouched, kUntouched, kUntouched, kUntouched, 750,
                                         kUntouched}));
}

TEST_F(Ras_Test, AnOddDiallingTimeGivesAHalfMillisecond)
{
    line.setConnection(11, A, 2);
    poll(A);
    // 6001 ms halved is 3000.5, so the lag keeps the fraction.
    clock.advanceMs(6001);
    line.setConnection(11, A, 4);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(lag, 3000.5);
}

TEST_F(Ras_Test, TheCounterWrappingDuringTheDiallingDoesNotMatter)
{
    // The clock stands 1000 ms before 2^32, and 3000 ms later its 32-bit reading has wrapped. The
    // difference is still 3000, which gives a lag of 1500.
    clock.advanceMs((std::int64_t{1} << 32) - 1000);
    line.setConnection(11, A, 2);
    poll(A);
    clock.advanceMs(3000); // the 32-bit reading has passed zero
    line.setConnection(11, A, 8192);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(lag, 1500);
}

TEST_F(Ras_Test, AnotherEntrysConnectionAnswersThroughTheLastHandle)
{
    line.setEntries({A, B});
    line.setConnection(22, B, 8192);
    EXPECT_FALSE(poll(A)); // nothing matched yet, no handle
    EXPECT_TRUE(poll(B));
    EXPECT_TRUE(poll(A)); // no connection named A: B's status, read through B's handle
    EXPECT_EQ(state, 8192);
    EXPECT_EQ(ras().Entry(), B);
    // The status was read through handle 22, B's, the last one matched.
    EXPECT_EQ(line.statusHandles.back(), 22u);
}

TEST_F(Ras_Test, EntryNamesAreComparedWithLetterCase)
{
    line.setConnection(22, QStringLiteral("isp"), 8192);
    // ISP and isp differ, so there is no match and Entry stays empty.
    EXPECT_FALSE(poll(QStringLiteral("ISP")));
    EXPECT_EQ(ras().Entry(), QString());
    EXPECT_TRUE(poll(QStringLiteral("isp")));
}

TEST_F(Ras_Test, FindsTheEntryAmongMoreThanTwoConnections)
{
    for (DialUpHandle h = 1; h <= 4; ++h)
        line.setConnection(h, QStringLiteral("other%1").arg(h), 8192);
    // Four other connections come first; A's is found as the fifth, at state 2, which is not
    // connected.
    line.setConnection(5, A, 2);
    EXPECT_FALSE(poll(A));
    EXPECT_EQ(state, 2);
    EXPECT_EQ(ras().Entry(), A);
}

TEST_F(Ras_Test, AFailedEnumerationReadsThroughTheEarlierHandle)
{
    line.setConnection(22, A, 8192);
    EXPECT_TRUE(poll(A));
    // With enumeration failing, the poll for B reads through A's handle 22 and answers from that
    // connection's state.
    line.setEnumResult(603);
    line.setConnection(33, B, 2);
    EXPECT_TRUE(poll(B));
    EXPECT_EQ(ras().Entry(), A);
    EXPECT_EQ(line.statusHandles.back(), 22u);
}

TEST_F(Ras_Test, AFailedStatusReadAnswersFalseAndForgetsTheDialling)
{
    line.setConnection(11, A, 2);
    EXPECT_FALSE(poll(A));
    EXPECT_EQ(state, 2);
    line.drop(11); // the connection ended on its own; its handle stays
    clock.advanceMs(1000);
    // The failed read answers false and gives the text the table shows for state 0, leaving state
    // as it was.
    EXPECT_FALSE(poll(A));
    EXPECT_EQ(state, 2); // not set when the read fails
    EXPECT_EQ(text, QStringLiteral(" ポート操作中"));
    EXPECT_EQ(line.statusHandles.back(), 11u);
    // A new connection is found afresh; the dialling measured before was forgotten.
    line.setConnection(12, A, 4);
    EXPECT_TRUE(poll(A));
    // Lag 0 shows the earlier state 2 was forgotten, so no dialling start remained.
    EXPECT_EQ(lag, 0);
}

TEST_F(Ras_Test, PortStatesEndAConnectionAndStartAFreshMeasurement)
{
    line.setConnection(11, A, 8192);
    EXPECT_TRUE(poll(A));
    // State 1 ends the connection, and state 3 then starts a fresh measurement. State 5 four
    // seconds later gives 4000 / 2 = 2000.
    line.setConnection(11, A, 1);
    EXPECT_FALSE(poll(A));
    line.setConnection(11, A, 3);
    poll(A);
    clock.advanceMs(4000);
    line.setConnection(11, A, 5);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(lag, 2000);
}

TEST_F(Ras_Test, PendingErrorShowsItsTextAndTheStateDecides)
{
    // With the pending code, the text is the line's error text for 600, yet the state still
    // decides: 8192 answers true and 1 answers false.
    line.setConnection(11, A, 8192, DialUpCode::kPending);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(text, line.errorText(600));
    EXPECT_FALSE(text.isEmpty());
    line.setConnection(11, A, 1, DialUpCode::kPending);
    EXPECT_FALSE(poll(A));
    EXPECT_EQ(text, line.errorText(600));
}

TEST_F(Ras_Test, AnErrorShowsItsTextAndLeavesTheDiallingMeasurement)
{
    line.setConnection(11, A, 2);
    poll(A); // dialling seen at 0 ms
    clock.advanceMs(1000);
    // Code 678 makes the poll false and shows that code's text. The dialling start at 0 ms is
    // kept, so the connected poll at 2000 ms gives 1000.
    line.setConnection(11, A, 8192, 678);
    EXPECT_FALSE(poll(A));
    EXPECT_EQ(state, 8192);
    EXPECT_EQ(text, line.errorText(678));
    clock.advanceMs(1000);
    line.setConnection(11, A, 8192);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(lag, 1000);
}

TEST_F(Ras_Test, DisconnectedStartsTheDiallingClock)
{
    // State 8193 starts the clock at 0 ms. The second 8193 at 800 ms does not restart it, so 8192
    // at 2000 ms gives 1000.
    line.setConnection(11, A, 8193);
    EXPECT_FALSE(poll(A));
    EXPECT_EQ(text, QStringLiteral(" 切断"));
    clock.advanceMs(800);
    line.setConnection(11, A, 8193);
    EXPECT_FALSE(poll(A)); // the clock runs from the first one
    clock.advanceMs(1200);
    line.setConnection(11, A, 8192);
    EXPECT_TRUE(poll(A));
    EXPECT_EQ(lag, 1000);
}

struct StateCase {
    std::int32_t state;
    const char* text;
    bool connected;
};

// Runs GiveTheStatusTextAndTheAnswer once for each StateCase listed below.
class Ras_States : public Ras_Test, public ::testing::WithParamInterface<StateCase> {};

TEST_P(Ras_States, GiveTheStatusTextAndTheAnswer)
{
    line.setConnection(11, A, GetParam().state);
    EXPECT_EQ(poll(A), GetParam().connected);
    EXPECT_EQ(state, GetParam().state);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().text));
}

// In this table, 22, 4095 and 4100 get the unknown-status text yet answer true, while 9000 and -1
// get the same text and answer false.
INSTANTIATE_TEST_SUITE_P(
    Table, Ras_States,
    ::testing::Values(
        StateCase{0, " ポート操作中", false}, StateCase{1, " ポートオープン完了", false},
        StateCase{2, " デバイスと接続中...", false}, StateCase{3, " デバイスと接続完了", false},
        StateCase{4, " 接続完了（リンク確立）", true}, StateCase{5, " 認証完了", true},
        StateCase{6, " 認証通知", true}, StateCase{7, " 新規認証", true},
        StateCase{8, " サーバー側でコールバック", true},
        StateCase{9, " クライアント側から、パスワード変更依頼", true}, StateCase{10, " 開始", true},
        StateCase{11, " リンク速度計算開始", true}, StateCase{12, " 認証確認済", true},
        StateCase{13, " コールバック後開始", true}, StateCase{14, " 認証完了", true},
        StateCase{15, " コールバックに備えて、切断中", true},
        StateCase{16, " コールバックに備えて、リセット中...", true},
        StateCase{17, " サーバーよりコールバック待ち...", true},
        StateCase{18, " RASCS_AuthProject後に発生", true},
        StateCase{19, " (Windows95)ユーザー認証中...", true},
        StateCase{20, " (Windows95)コールバック待ち", true},
        StateCase{21, " (Windows95)ネットワークにログオンしている", true},
        StateCase{22, " 不明なステータス", true}, StateCase{4095, " 不明なステータス", true},
        StateCase{4096, " RASPHONE.EXE", true}, StateCase{4099, " RASPHONE.EXE", true},
        StateCase{4100, " 不明なステータス", true}, StateCase{8192, " 接続", true},
        StateCase{8193, " 切断", false}, StateCase{9000, " 不明なステータス", false},
        StateCase{-1, " 不明なステータス", false}));

TEST_F(Ras_Test, HangUpEndsTheFoundConnectionAndWaits)
{
    line.setConnection(11, A, 8192);
    poll(A);
    line.setHangUpResult(0);
    EXPECT_EQ(ras().HangUp(), 0);
    EXPECT_EQ(line.hangUps, std::vector<DialUpHandle>{11});
    // HangUp sleeps kHangUpWaitMs on the fake clock after the line's hang-up.
    EXPECT_EQ(clock.slept, Ras_::kHangUpWaitMs);
    // The handle is gone: a second hang-up has none to give.
    EXPECT_EQ(ras().HangUp(), DialUpCode::kInvalidHandle);
    // The second call passes handle 0 to the line and still waits, so slept doubles.
    EXPECT_EQ(line.hangUps, (std::vector<DialUpHandle>{11, 0}));
    EXPECT_EQ(clock.slept, 2 * Ras_::kHangUpWaitMs);
}

TEST_F(Ras_Test, HangUpGivesTheServicesResult)
{
    line.setConnection(11, A, 8192);
    // The line keeps the connection and returns the access-denied code; HangUp passes that code
    // on, and ErrMsg gives the line's text for it.
    line.setHangUpDrops(false);
    line.setHangUpResult(DialUpCode::kAccessDenied);
    poll(A);
    EXPECT_EQ(ras().HangUp(), DialUpCode::kAccessDenied);
    EXPECT_EQ(ras().ErrMsg(DialUpCode::kAccessDenied), line.errorText(DialUpCode::kAccessDenied));
}

} // namespace
