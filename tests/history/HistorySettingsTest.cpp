#include "history/HistorySettings.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakeProfile.h"

#include <gtest/gtest.h>

namespace {

// An in-memory settings file with the given values in it.
struct Stored {
    FakeProfile profile;
    bool userDef = false;
    SettingsStore store{profile, QStringLiteral("/opt/tessa"), QStringLiteral("taro"), userDef};

    HistorySettings read()
    {
        return HistorySettings::read(store, AppOptionsRecord{}, Codepage("UTF-8"),
                                     DateTime::fromCivil(2026, 1, 25, 12));
    }
};

} // namespace

// The window's allowance is the one the volume plan runs on: decimal
// megabytes, and a value the plan refuses is no plan at all.
TEST(HistorySettings, TheAllowanceAsTheVolumePlanTakesIt)
{
    const struct {
        const char* stored;
        std::uint64_t bytes;
    } cases[] = {
        {"3000", 3'000'000'000ULL},
        {"1", 1'000'000ULL},
        {"99999999", 99'999'999'000'000ULL}, // the largest the options take
        {"100000000", 0},
        {"0", 0},
        {"-5", 0},
        {"3 GB", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Stored s;
        s.store.PutIniString(QStringLiteral("CVPLAN"), QStringLiteral("AllowMB"),
                             QString::fromLatin1(c.stored));
        EXPECT_EQ(s.read().allowanceBytes, c.bytes);
    }
}

// The volume month and its bytes come from the counter's section; the stored
// day is the one after the closing day.
TEST(HistorySettings, TheVolumeMonthFromTheCounter)
{
    Stored s;
    const QString vol = QStringLiteral("CVOL");
    s.store.PutIniString(vol, QStringLiteral("CloseBL"), QStringLiteral("False"));
    s.store.PutIniString(vol, QStringLiteral("CloseDay"), QStringLiteral("21"));
    s.store.PutIniString(vol, QStringLiteral("RecvMonth"), QStringLiteral("123456789012"));
    s.store.PutIniString(vol, QStringLiteral("SentMonth"), QStringLiteral("x"));
    const HistorySettings h = s.read();
    EXPECT_EQ(h.volumePeriod.start(h.now), DateTime::fromCivil(2026, 1, 21));
    EXPECT_EQ(h.volumePeriod.end(h.now), DateTime::fromCivil(2026, 2, 21));
    EXPECT_EQ(h.current.receivedBytes, 123456789012ULL);
    EXPECT_EQ(h.current.sentBytes, std::nullopt);

    Stored none; // nothing stored: the calendar month, no volume known
    const HistorySettings n = none.read();
    EXPECT_EQ(n.volumePeriod.start(n.now), DateTime::fromCivil(2026, 1, 1));
    EXPECT_EQ(n.current.receivedBytes, std::nullopt);
}

// The month's bytes are read by the counter's own rule: what the counter takes
// as damaged is unknown here, not a number the counter would never show.
TEST(HistorySettings, TheMonthsBytesByTheCountersRule)
{
    const struct {
        const char* stored;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"999999999999999999", 999'999'999'999'999'999ULL},
        {" 42 ", 42},
        {"1000000000000000000", std::nullopt}, // 10^18: the counter reads 0
        {"18446744073709551615", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Stored s;
        s.store.PutIniString(QStringLiteral("CVOL"), QStringLiteral("RecvMonth"),
                             QString::fromLatin1(c.stored));
        EXPECT_EQ(s.read().current.receivedBytes, c.bytes);
    }
}

// The saved running totals belong to the month of the last closing check, not
// to the month of today: Tessa last ran on Nov 30 and has not closed November
// since.
TEST(HistorySettings, TheSavedTotalsAreLabelledWithTheirOwnMonth)
{
    const struct {
        const char* clog; // CLOG's keys
        int month;
    } cases[] = {
        {"ODate=2026/01/20", 202601},
        {"ODate=2025/11/30", 202511},
        // 20日締め (the stored day is the reset day, the one after): Nov 21 - Dec 20
        {"ODate=2025/12/20\r\nTCloseBL=False\r\nTCloseDay=21", 202511},
        {"ODate=2025/12/21\r\nTCloseBL=False\r\nTCloseDay=21", 202512},
        {"ODate=junk", 202601}, // as the closing reads it: today
        {"", 202601},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clog);
        Stored s;
        for (const QString& line : QString::fromUtf8(c.clog).split(QStringLiteral("\r\n"))) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                s.store.PutIniString(QStringLiteral("CLOG"), line.left(eq), line.mid(eq + 1));
        }
        const HistorySettings h = s.read();
        EXPECT_EQ(h.current.month, c.month);
        EXPECT_TRUE(h.current.inProgress);
    }
}

// The base fee comes from the provider plan's own key, its default included.
TEST(HistorySettings, TheProviderPlansBaseFee)
{
    const struct {
        const char* stored; // nullptr: not stored
        std::int32_t yen;
    } cases[] = {{nullptr, 1800}, {"0", 0}, {"2500", 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        Stored s;
        if (c.stored)
            s.store.PutIniString(QStringLiteral("CPRB"), QStringLiteral("Base"),
                                 QString::fromLatin1(c.stored));
        EXPECT_EQ(s.read().providerBaseYen, c.yen);
    }
}
