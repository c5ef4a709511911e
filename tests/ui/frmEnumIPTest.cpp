/*
 * These tests check frmEnumIP against fake sockets and message boxes, so no real network or dialog
 * is touched. The fixture gives each test a host name and two raw four-byte addresses. A test
 * builds the form, or changes the fake's results and clicks re-check, then reads the title, list
 * rows, tooltip and buttons. Counters on the fake socket layer (startups, started, cleanups) show
 * how often the form starts, holds and releases that layer.
 */
#include "ui/frmEnumIP.h"
#include "fakes/FakeMessageBox.h"
#include "fakes/FakeSockets.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Collects every row's text in display order so a whole list can be compared in one EXPECT_EQ.
QStringList items(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

class EnumIPTest : public ::testing::Test {
protected:
    // Every test starts from this host name and these two addresses; tests that need other results
    // change the fake before building the form or before clicking re-check.
    EnumIPTest()
    {
        sockets.hostName = "dialhost";
        sockets.addresses =
            QList<QByteArray>{QByteArray("\x0A\x40\x01\x02", 4), QByteArray("\xC0\xA8\x00\x01", 4)};
    }
    FakeSockets sockets;
    FakeMessageBox boxes;
};

} // namespace

TEST(EnumIPItems, TrailingCommaGivesNoItem)
{
    // Each comma-separated input must split without an empty last item, and a null string must
    // give an empty list; the input is streamed so a failing case is identifiable.
    const struct {
        QString list;
        QStringList items;
    } cases[] = {
        {QStringLiteral("192.168.0.1,"), {QStringLiteral("192.168.0.1")}},
        {QStringLiteral("10.64.1.2,192.168.0.1,"),
         {QStringLiteral("10.64.1.2"), QStringLiteral("192.168.0.1")}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmEnumIP::listItems(c.list), c.items) << c.list.toStdString();
}

TEST_F(EnumIPTest, LoadingListsEveryAddressInOrder)
{
    frmEnumIP form(sockets, boxes);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("HOST: dialhost"));
    EXPECT_EQ(items(*form.List1), (QStringList{"10.64.1.2", "192.168.0.1"}));
    EXPECT_EQ(form.cmdReChk->text(), QStringLiteral("再チェック"));
    EXPECT_EQ(form.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(form.cmdOK->isDefault());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EnumIPTest, WindowIsCentredOnTheScreen)
{
    frmEnumIP form(sockets, boxes);
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    // Expected position is the screen origin plus half the spare space: for a 1920-wide screen and
    // a 400-wide form, x is 760.
    EXPECT_EQ(form.pos(), QPoint(s.x() + (s.width() - form.width()) / 2,
                                 s.y() + (s.height() - form.height()) / 2));
}

TEST_F(EnumIPTest, RecheckReplacesTheItems)
{
    frmEnumIP form(sockets, boxes);
    // The addresses change after construction, so only the re-check can produce the new single
    // row.
    sockets.addresses = QList<QByteArray>{QByteArray("\x0A\x40\x09\x09", 4)};
    form.cmdReChk->click();
    EXPECT_EQ(items(*form.List1), QStringList{"10.64.9.9"});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("HOST: dialhost"));
    EXPECT_EQ(sockets.startups, 1) << "a re-check does not start the layer again";
}

TEST_F(EnumIPTest, NothingFoundRaisesTheErrorCaption)
{
    // An empty address result must make construction show the error caption. The tooltip stays
    // empty until a host-name error is set, and a later successful re-check clears it again.
    sockets.addresses.reset();
    frmEnumIP form(sockets, boxes);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error Raised."));
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_TRUE(form.List1->toolTip().isEmpty());

    sockets.hostNameError = 10050;
    form.cmdReChk->click();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error Raised."));
    EXPECT_EQ(form.List1->toolTip(), QStringLiteral("ネットワークに接続できません。"));

    sockets.hostNameError = 0;
    sockets.addresses = QList<QByteArray>{QByteArray("\x01\x02\x03\x04", 4)};
    form.cmdReChk->click();
    EXPECT_EQ(items(*form.List1), QStringList{"1.2.3.4"});
    EXPECT_TRUE(form.List1->toolTip().isEmpty());
}

TEST_F(EnumIPTest, ClosingReleasesItsUseOfTheLayer)
{
    frmEnumIP form(sockets, boxes);
    EXPECT_EQ(sockets.started, 1);
    form.cmdOK->click();
    EXPECT_FALSE(form.isVisible());
    // started counts uses still held, while cleanups counts releases.
    EXPECT_EQ(sockets.started, 0);
    EXPECT_EQ(sockets.cleanups, 1);
}

TEST_F(EnumIPTest, AskingAgainBringsTheOpenWindowForward)
{
    QWidget view;
    QPointer<frmEnumIP> open;
    frmEnumIP* first = frmEnumIP::showFor(open, &view, sockets, boxes);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->parentWidget(), &view);
    EXPECT_EQ(frmEnumIP::showFor(open, &view, sockets, boxes), first);
    EXPECT_EQ(sockets.startups, 1);

    first->close();
    // The closed form is deleted through deferred deletion, so without flushing those events the
    // QPointer would not yet be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(sockets.started, 0);

    frmEnumIP* second = frmEnumIP::showFor(open, &view, sockets, boxes);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("HOST: dialhost"));
    EXPECT_EQ(sockets.startups, 2);
    // An open window is returned as is, even when the call passes no parent.
    EXPECT_EQ(frmEnumIP::showFor(open, nullptr, sockets, boxes), second);
}
