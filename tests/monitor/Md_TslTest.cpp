/*
 * Checks Md_Tsl's helpers against fake dial-up services: how FillEntryCombo fills a combo box from
 * the phonebook entries and picks its selection, and how DisconnectAll hangs up every connected
 * entry, with or without progress shown in a view. Each case builds its own fake platform and a
 * Ras_ over it.
 */
#include "monitor/Md_Tsl.h"

#include "fakes/FakePlatform.h"
#include "monitor/Ras_.h"
#include "support/RecordingView.h"

#include <QComboBox>
#include <gtest/gtest.h>

TEST(Md_Tsl, FillEntryComboSelection)
{
    struct Case {
        QStringList entries;
        int index;
        bool report;
        int selected;
        QString result;
    };
    // Any index outside the list except -1 falls back to the first entry, while -1 leaves nothing
    // selected; an empty list gives an error text only when reporting is asked for.
    const Case cases[] = {
        {{"A", "B", "C"}, 1, true, 1, ""},       {{"A", "B", "C"}, 5, true, 0, ""},
        {{"A", "B", "C"}, -1, true, -1, ""},     {{"A", "B", "C"}, 70000, true, 0, ""},
        {{"A", "B", "C"}, -7, true, 0, ""},      {{}, 0, false, -1, ""},
        {{}, 0, true, -1, "DialUpEntry Error."},
    };
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.dialUp.setEntries(c.entries);
        Ras_ ras(fake.dialUp, fake.clock);
        QComboBox list;
        // The count check below expects exactly the entries, so this stale item must be cleared.
        list.addItem("stale");
        EXPECT_EQ(Md_Tsl::FillEntryCombo(ras, list, c.index, c.report), c.result) << c.index;
        EXPECT_EQ(list.count(), c.entries.size());
        EXPECT_EQ(list.currentIndex(), c.selected) << c.index;
    }
}

TEST(Md_Tsl, DisconnectAllShowsARefusedHangUpWithItsReason)
{
    FakePlatform fake;
    fake.dialUp.setEntries({"A"});
    fake.dialUp.setConnection(4, "A", 8192);
    fake.dialUp.setHangUpResult(DialUpCode::kAccessDenied);
    // The refused hang-up leaves the connection up, so the panel repeats its progress text with
    // the reason added.
    fake.dialUp.setHangUpDrops(false);
    Ras_ ras(fake.dialUp, fake.clock);
    RecordingView view("frmNMain");
    Md_Tsl::DisconnectAll(ras, &view, true);
    EXPECT_EQ(fake.dialUp.hangUps, (std::vector<DialUpHandle>{4}));
    ASSERT_EQ(view.calls.size(), 2);
    EXPECT_EQ(view.calls.at(0), QStringLiteral("Panel(A：終了処理中…||)"));
    EXPECT_EQ(view.calls.at(1),
              QStringLiteral("Panel(A：終了処理中…アクセスが拒否されました。||)"));
}

TEST(Md_Tsl, DisconnectAllWithoutProgressHangsUpEveryConnectedEntry)
{
    FakePlatform fake;
    fake.dialUp.setEntries({"A", "B", "C"});
    fake.dialUp.setConnection(4, "A", 8192);
    fake.dialUp.setConnection(5, "C", 8192);
    Ras_ ras(fake.dialUp, fake.clock);
    RecordingView view("frmNMain");
    Md_Tsl::DisconnectAll(ras, &view, false);
    EXPECT_EQ(fake.dialUp.hangUps, (std::vector<DialUpHandle>{4, 5}));
    EXPECT_TRUE(view.calls.isEmpty());
    // Two connected entries cost 6000 ms of waiting in all, and nothing is drawn.
    EXPECT_EQ(fake.clock.slept, 6000);
    Md_Tsl::SetViewTag(&view, true);
    EXPECT_EQ(view.Tag(), "xx");
    Md_Tsl::SetViewTag(&view, false);
    EXPECT_EQ(view.Tag(), "");
}
