#include "OptionsFixture.h"

#include "monitor/AfxSys.h"
#include "support/RecordingView.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

// The options dialog is modal, but the controller's half-second tick goes on
// while it is open: a connection that starts meanwhile is counted, and the
// charge pages chosen after it are locked.
TEST_F(OptionsFixture, WatchingGoesOnWhileTheDialogIsOpen)
{
    fake.dialUp.setEntries({"A"});
    start();
    RecordingView* view = nullptr;
    QString tagWhileOpen;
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
            if (md->Time->AccChk() || waited.elapsed() > 10000) {
                countedWhileOpen = md->Time->AccChk();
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
    view->take();

    afx.ViewOpt();
    EXPECT_TRUE(countedWhileOpen);
    EXPECT_EQ(tagWhileOpen, QStringLiteral("xx"));
    EXPECT_EQ(captionAfterConnecting, frmOptions::kLockedCaption);
    EXPECT_EQ(view->Tag(), QString());
    EXPECT_TRUE(view->take().contains(QStringLiteral("Left(0000:00:00||)")));
    EXPECT_TRUE(afx.timersRunning());
    afx.QueryUnload(AfxSys::CloseReason::SystemShutdown);
}

} // namespace
