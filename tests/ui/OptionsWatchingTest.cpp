/*
 * Checks that the controller keeps working while the modal options dialog is open. watchWhileOpen
 * builds an AfxSys whose window factories record the created view and run the dialog with a
 * setViewTag hook that marks the current view. Once the dialog is up, a fake connection appears,
 * and a 20 ms timer waits for the time counter to count it. The timer then opens the telephone
 * page, records the caption and closes the dialog. The test runs this with and without AutoE.
 */
#include "OptionsFixture.h"

#include "monitor/AfxSys.h"
#include "support/RecordingView.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class OptionsWatching : public OptionsFixture {
protected:
    void watchWhileOpen(bool autoE)
    {
        RecordingView* view = nullptr;
        QString tagWhileOpen;
        QString tagAfterConnecting;
        QString captionAfterConnecting;
        bool countedWhileOpen = false;
        AfxSys::Windows windows;
        windows.createView = [&](bool easy, ViewHost&) -> std::unique_ptr<ViewForm> {
            auto v = std::make_unique<RecordingView>(easy ? "frmEMain" : "frmNMain");
            view = v.get();
            return v;
        };
        windows.showOptions = [&](QWidget*) {
            OptionsContext c = *context;
            c.setViewTag = [&](bool on) { md->CurView->setTag(on ? "xx" : ""); };
            frmOptions dialog(c);
            tagWhileOpen = md->CurView->Tag();
            fake.dialUp.setConnection(1, "A", 8192);
            QElapsedTimer waited;
            waited.start();
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
                // The 10 s limit ends the wait even if the connection is never counted;
                // countedWhileOpen then records false instead of the dialog staying open.
                if (md->Time->AccChk() || waited.elapsed() > 10000) {
                    countedWhileOpen = md->Time->AccChk();
                    tagAfterConnecting = md->CurView->Tag();
                    dialog.selectPage(frmOptions::kTelephonePage);
                    captionAfterConnecting = dialog.windowTitle();
                    dialog.reject();
                }
            });
            poll.start(20);
            dialog.exec();
        };
        AfxSys afx(*md, fake.instance, windows);
        ASSERT_TRUE(afx.Form_Initialize());
        afx.Form_Load();
        // Form_Initialize and Form_Load must create the view before ViewOpt opens the dialog,
        // since the hooks read md->CurView.
        view->take();

        afx.ViewOpt();
        EXPECT_TRUE(countedWhileOpen);
        EXPECT_EQ(tagWhileOpen, QStringLiteral("xx"));
        EXPECT_EQ(tagAfterConnecting, QStringLiteral("xx"));
        EXPECT_EQ(view->Name(), autoE ? QStringLiteral("frmEMain") : QStringLiteral("frmNMain"));
        EXPECT_EQ(captionAfterConnecting, frmOptions::kLockedCaption);
        EXPECT_EQ(view->Tag(), QString());
        EXPECT_TRUE(view->journal->contains(QStringLiteral("Left(0000:00:00||)")));
        EXPECT_TRUE(afx.tmrActive());
        afx.QueryUnload(AfxSys::CloseReason::SystemShutdown);
    }
};

// The options dialog is modal, but the controller's half-second tick goes on
// while it is open: a connection that starts meanwhile is counted, and the
// charge pages chosen after it are locked. A view switched meanwhile (easy
// view on connecting) keeps the dialog-open mark.
TEST_F(OptionsWatching, GoesOnWhileTheDialogIsOpen)
{
    for (bool autoE : {false, true}) {
        SCOPED_TRACE(autoE);
        // Each pass starts from a new fake dial-up with one entry, so no connection from the
        // previous pass carries over.
        fake.dialUp = FakeDialUp();
        fake.dialUp.setEntries({"A"});
        start(autoE ? "[EFRM]\r\nAutoE=True\r\n" : "");
        watchWhileOpen(autoE);
    }
}

} // namespace
