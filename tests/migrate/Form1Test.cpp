/*
 * Tests the migration window: its fixed layout before loading, then what Form_Load shows once it
 * has run both migration steps. Each test builds a Form1Run, which holds a fake settings store, a
 * fake profile, a Migration over both and the form. The store starts empty unless a test first
 * sets an old value. After Form_Load, the tests check which lines are visible, whether OK is
 * enabled, the window height, where the window sits on screen, and a working line that shows
 * during a slow step.
 */
#include "migrate/Form1.h"
#include "fakes/FakeAppSettingsStore.h"
#include "fakes/FakeProfile.h"
#include "migrate/Migration.h"

#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the store and profile exist before the Migration that
// takes them, and the Migration exists before the form that is given it; reordering them would
// pass objects that are not yet constructed.
struct Form1Run {
    FakeAppSettingsStore store;
    FakeProfile profile;
    Migration migration{
        {store, profile, "/opt/tessa/", QDateTime(QDate(2026, 12, 13), QTime(9, 0)), {}}};
    Form1 form{migration};
};

TEST(Form1, LaysOutTheWindowInTwipsWithTheButtonOff)
{
    Form1Run run;
    Form1& f = run.form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("移行終了"));
    // At fifteen twips per pixel, 4125 / 15 = 275 and 1695 / 15 = 113.
    EXPECT_EQ(f.size(), QSize(275, 113)); // 4125 x 1695 twips
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.lbl(0)->pos(), QPoint(28, 16));
    EXPECT_EQ(f.lbl(1)->pos(), QPoint(28, 36));
    EXPECT_EQ(f.findChild<QLabel*>("lblMaker")->pos(), QPoint(124, 64));
    EXPECT_EQ(f.Command1()->geometry(), QRect(95, 84, 85, 21));
    EXPECT_EQ(f.Command1()->text(), "OK");
    EXPECT_TRUE(f.Command1()->isDefault());
    // Until Form_Load has run both steps, OK stays disabled and both result lines stay hidden.
    EXPECT_FALSE(f.Command1()->isEnabled());
    EXPECT_TRUE(f.lbl(0)->isHidden());
    EXPECT_TRUE(f.lbl(1)->isHidden());
}

TEST(Form1, ShowsBothLinesAndEnablesOkAndOkEndsIt)
{
    Form1Run run;
    // A single old value under vx3/Tessa is enough for the transfer to find data, write the ini
    // file and delete the old section.
    run.store.set("vx3", "Tessa", "Count", "3");
    run.form.Form_Load();
    EXPECT_TRUE(run.form.isVisible());
    EXPECT_TRUE(run.form.lbl(0)->isVisible());
    EXPECT_EQ(run.form.lbl(0)->text(),
              QStringLiteral("レジストリデータを iniファイルに転送しました。"));
    EXPECT_TRUE(run.form.lbl(1)->isVisible());
    EXPECT_EQ(run.form.lbl(1)->text(), QStringLiteral("レジストリデータを削除しました。"));
    EXPECT_FALSE(run.form.note()->isVisible());
    EXPECT_FALSE(run.form.working()->isVisible());
    // With both steps successful no note is added, so the window keeps its initial 113-pixel
    // height.
    EXPECT_EQ(run.form.height(), 113);
    ASSERT_TRUE(run.form.Command1()->isEnabled());
    // Space activates a focused QPushButton, and clicking OK hides the form.
    QTest::keyClick(run.form.Command1(), Qt::Key_Space);
    EXPECT_FALSE(run.form.isVisible());
}

TEST(Form1, SaysWhyNothingWasDoneBelowTheButton)
{
    Form1Run run; // an empty store
    run.form.Form_Load();
    EXPECT_EQ(run.form.lbl(0)->text(), QStringLiteral("移行するレジストリデータはありません。"));
    EXPECT_EQ(run.form.lbl(1)->text(), QStringLiteral("iniファイルは変更していません。"));
    ASSERT_TRUE(run.form.note()->isVisible());
    EXPECT_TRUE(run.form.note()->text().contains("fake store"));
    // The note is placed under the OK button, and the window grows until the note fits inside it.
    EXPECT_GE(run.form.note()->y(), run.form.Command1()->geometry().bottom());
    EXPECT_GE(run.form.height(), run.form.note()->geometry().bottom());
    EXPECT_TRUE(run.form.Command1()->isEnabled());
    // When nothing was found, the profile wrote no file at all.
    EXPECT_TRUE(run.profile.files.isEmpty());
}

// The window is centred on the screen at the size it ends with, whether or not
// a further line made it grow.
TEST(Form1, IsCentredAtItsFinalSize)
{
    const struct {
        const char* name;
        bool oldData;
        bool grows;
    } cases[] = {{"transferred", true, false}, {"nothingFound", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form1Run run;
        if (c.oldData)
            run.store.set("vx3", "Tessa", "Count", "3");
        run.form.Form_Load();
        // Only the nothing-found case adds the note, so only that case grows past 113.
        EXPECT_EQ(run.form.height() > 113, c.grows);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // frameGeometry includes the window decorations, so centring is checked on the outer frame
        // after any growth.
        EXPECT_EQ(run.form.frameGeometry().center(), screen.center());
    }
}

// A step that takes long shows a line that it is at work, where its own line
// will appear, and the window stays alive meanwhile; the line goes when the
// step is done.
TEST(Form1, ShowsThatItIsAtWorkWhileAStepTakesLong)
{
    Form1Run run;
    run.store.set("vx3", "Tessa", "Count", "3");
    std::atomic<bool> seen{false};
    // The store's load blocks until the timer has seen the working line, polling every 5 for at
    // most 10000. The timer can only fire while events are still handled during the blocked load,
    // so seeing the line shows the window stayed responsive.
    run.store.onLoad = [&seen] { waitUntil([&seen] { return seen.load(); }, 10000, 5); };
    QString text;
    QPoint at;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // Only the first sighting is recorded, and setting seen also releases the blocked load.
        if (!seen && run.form.working()->isVisible()) {
            text = run.form.working()->text();
            at = run.form.working()->pos();
            seen = true;
        }
    });
    look.start();
    // The working line appears once a step has run longer than this delay, which is far shorter
    // than the load's wait.
    run.form.setWorkingDelay(20);
    run.form.Form_Load();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(text.startsWith(QStringLiteral("処理中です"))) << text.toStdString();
    // The working line takes the place where the first result line will appear.
    EXPECT_EQ(at, run.form.lbl(0)->pos());
    // Once the step ends, the working line is hidden again and the real result line is shown.
    EXPECT_FALSE(run.form.working()->isVisible());
    EXPECT_EQ(run.form.lbl(0)->text(),
              QStringLiteral("レジストリデータを iniファイルに転送しました。"));
    EXPECT_TRUE(run.form.Command1()->isEnabled());
}

} // namespace
