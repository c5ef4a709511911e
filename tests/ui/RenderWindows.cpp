#include "FakeViewHost.h"

#include "core/AppOptions.h"
#include "platform/fake/FakeUrlOpener.h"
#include "ui/frmAbout.h"
#include "ui/frmEMain.h"
#include "ui/frmNMain.h"
#include "ui/frmSplash.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

// Not a check: writes pictures of the windows for a person to look at, into
// the folder named by TESSA_RENDER_DIR (skipped when it is not set).
namespace {

QString renderDir()
{
    return QString::fromLocal8Bit(qgetenv("TESSA_RENDER_DIR"));
}

void save(QWidget& w, const QString& name, int scale = 2)
{
    w.show();
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage();
    const QImage big =
        shot.scaled(shot.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ASSERT_TRUE(big.save(QDir(renderDir()).filePath(name + ".png")));
    ASSERT_TRUE(shot.save(QDir(renderDir()).filePath(name + "-1x.png")));
}

class RenderWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (renderDir().isEmpty())
            GTEST_SKIP() << "TESSA_RENDER_DIR not set";
        QDir().mkpath(renderDir());
    }
};

TEST_F(RenderWindows, NormalViewIdleAndConnected)
{
    FakeViewHost host;
    host.entries = {"フレッツ接続", "Provider B"};
    frmNMain view(host);
    view.ViewCtrlPanel("未接続", "21:07", "2026/03/04");
    save(view, "normal-idle");
    host.iconId = Pictures::Connected;
    view.ViewCtrlLeft("0001:23:45", "0000:42:10", "0123:45:06");
    view.ViewCtrlRight("520", "1280", "48610");
    view.ViewCtrlPanel(" 接続", "tessa-host", "203.0.113.254");
    view.cTmmResponce(" - 経過");
    view.CvIcon();
    save(view, "normal-connected");
    view.ViewCtrlPanel("フレッツ接続：終了処理中…OK!", "a-rather-long-host-name",
                       "233.233.234.235");
    view.ViewCtrlRight("123456", "1234567", "9999999");
    save(view, "normal-long");
}

TEST_F(RenderWindows, EasyViewConnected)
{
    FakeViewHost host;
    host.iconId = Pictures::ConnectedBlink;
    frmEMain view(host);
    view.ViewCtrlLeft("0001:23:45", "0000:36:15");
    view.cTmmResponce(" - 経過");
    view.CvIcon();
    save(view, "easy-connected", 3);
}

TEST_F(RenderWindows, SplashAndVersionWindow)
{
    AppOptionsRecord options;
    frmSplash splash(options);
    save(splash, "splash");
    FakeUrlOpener opener;
    FakeClock clock;
    frmAbout about(opener, clock, {}, QDir::currentPath());
    save(about, "about");
}

TEST_F(RenderWindows, IconsOnLightAndDarkPanels)
{
    const int sizes[] = {16, 20, 22, 24, 32, 48};
    QImage sheet(40 + 6 * 60, 3 * 2 * 56, QImage::Format_RGB32);
    QPainter p(&sheet);
    int row = 0;
    for (int id : {101, 102, 103})
        for (const QColor& panel : {QColor("#eeeeee"), QColor("#2b2b2b")}) {
            p.fillRect(0, row * 56, sheet.width(), 56, panel);
            int x = 10;
            for (int s : sizes) {
                p.drawPixmap(x, row * 56 + 4, Pictures::icon(id).pixmap(s));
                x += 60;
            }
            ++row;
        }
    p.end();
    ASSERT_TRUE(sheet.scaled(sheet.size() * 2).save(QDir(renderDir()).filePath("icons.png")));
}

} // namespace
