#include "platform/sni/StatusNotifierItem.h"
#include "platform/sni/HicolorIcons.h"
#include "platform/sni/SniTypes.h"
#include "support/RequiredTools.h"
#include "ui/Pictures.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

// The item on the test's own session bus, read by a second connection of the
// test. The reads are blocking calls from the main thread, which therefore
// answers nothing while they wait: whatever is answered comes from the
// connection's own thread, as it must while the main thread is busy (a tick, a
// box being built).

namespace {

const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");

class ItemOnBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qgetenv("TESSA_PRIVATE_BUS") != "1") {
            if (RequiredTools::underCi())
                FAIL() << "CI is set and dbus-run-session is missing";
            GTEST_SKIP() << "needs dbus-run-session for a bus of the test's own";
        }
        const QString apps = m_data.filePath("icons/hicolor/scalable/apps/");
        QDir().mkpath(apps);
        for (const QString name : {"tessa-connected", "tessa-connected-blink"}) {
            QFile file(apps + name + ".svg");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns='http://www.w3.org/2000/svg'/>");
        }
        m_theme = std::make_unique<HicolorIcons>(QStringList{m_data.path()});
        m_item = std::make_unique<StatusNotifierItem>(1, *m_theme);
        ASSERT_TRUE(m_item->exported());
        m_service = QDBusConnection(QStringLiteral("tessa-sni-1")).baseService();
    }

    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("reader")); }

    // A blocking call: the main thread waits for the answer without running
    // its event loop.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args)
    {
        QDBusConnection reader =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("reader"));
        QDBusMessage message =
            QDBusMessage::createMethodCall(m_service, QStringLiteral("/Tray"), interface, method);
        message.setArguments(args);
        return reader.call(message, QDBus::Block, 5000);
    }

    QVariant property(const QString& name)
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {kItem, name});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("error: ") + reply.errorMessage();
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QTemporaryDir m_data;
    std::unique_ptr<HicolorIcons> m_theme;
    std::unique_ptr<StatusNotifierItem> m_item;
    QString m_service;
};

} // namespace

TEST_F(ItemOnBus, PictureAndTipAreReadWithoutTheMainThread)
{
    m_item->setIcon(Pictures::icon(Pictures::Connected));
    m_item->setToolTip(QStringLiteral("0000:00:05"));
    EXPECT_EQ(property(QStringLiteral("IconName")).toString(), QStringLiteral("tessa-connected"));
    SniToolTip tip;
    property(QStringLiteral("ToolTip")).value<QDBusArgument>() >> tip;
    EXPECT_EQ(tip.title, QStringLiteral("0000:00:05"));

    // The blink and the next second: read at once, as the signals go out.
    m_item->setIcon(Pictures::icon(Pictures::ConnectedBlink));
    m_item->setToolTip(QStringLiteral("0000:00:06"));
    EXPECT_EQ(property(QStringLiteral("IconName")).toString(),
              QStringLiteral("tessa-connected-blink"));
    property(QStringLiteral("ToolTip")).value<QDBusArgument>() >> tip;
    EXPECT_EQ(tip.title, QStringLiteral("0000:00:06"));
}

TEST_F(ItemOnBus, ClickReachesTheMainThreadAfterThePanelHasItsAnswer)
{
    QThread* mainThread = QThread::currentThread();
    QThread* clickedOn = nullptr;
    QPoint clickedAt;
    QObject::connect(m_item.get(), &StatusNotifierItem::activated, [&](const QPoint& at) {
        clickedOn = QThread::currentThread();
        clickedAt = at;
    });
    QSignalSpy menus(m_item.get(), &StatusNotifierItem::contextMenuRequested);

    const QDBusMessage reply = call(kItem, QStringLiteral("Activate"), {12, 34});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Answered; the view is shown by the main thread's next turn.
    EXPECT_EQ(clickedOn, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clickedOn != nullptr; }, 5000));
    EXPECT_EQ(clickedOn, mainThread);
    EXPECT_EQ(clickedAt, QPoint(12, 34));

    EXPECT_EQ(call(kItem, QStringLiteral("ContextMenu"), {5, 6}).type(),
              QDBusMessage::ReplyMessage);
    ASSERT_TRUE(menus.wait(5000));
    EXPECT_EQ(menus.first().first().toPoint(), QPoint(5, 6));
}

TEST_F(ItemOnBus, WithoutAPictureInTheThemeThePicturesAreSentAndAnItemGoesAway)
{
    // The theme holds the connected pictures only.
    m_item->setIcon(Pictures::icon(Pictures::NotConnected));
    EXPECT_EQ(property(QStringLiteral("IconName")).toString(), QString());
    QList<SniPixmap> pictures;
    property(QStringLiteral("IconPixmap")).value<QDBusArgument>() >> pictures;
    EXPECT_EQ(pictures.size(), StatusNotifierItem::pictureSizes().size());

    m_item.reset();
    const QDBusMessage gone = call(kItem, QStringLiteral("Activate"), {1, 1});
    EXPECT_EQ(gone.type(), QDBusMessage::ErrorMessage);
}
