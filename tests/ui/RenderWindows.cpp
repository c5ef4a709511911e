/*
 * A standalone program, not a check, that draws several windows and a sheet of tray icons into PNG
 * files in the folder given on the command line. It draws the normal view in idle, connected and
 * volume states, the easy view, the splash and the about box. Each drawing function builds a fake
 * host, pushes sample texts through the view's display methods and passes the widget to Renderer.
 * Renderer saves an enlarged copy and a 1x copy. A failed write is reported on stderr and sets the
 * exit status to 1, while the remaining drawings still run.
 */
#include "FakeViewHost.h"

#include "core/AppOptions.h"
#include "fakes/FakeUrlOpener.h"
#include "ui/frmAbout.h"
#include "ui/frmEMain.h"
#include "ui/frmNMain.h"
#include "ui/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

// Not a check: draws the windows and the tray icons into PNG files for a person
// to look at. Usage: tessa_render_windows FOLDER (offscreen, see render-windows.sh).
namespace {

class Renderer {
public:
    explicit Renderer(const QString& folder) : m_folder(folder) {}
    bool ok() const { return m_ok; }

    // The widget is shown and pending events are processed before grabbing, so it is laid out and
    // painted. FastTransformation enlarges each pixel into a sharp block instead of blurring it.
    void save(QWidget& w, const QString& name, int scale = 2)
    {
        w.show();
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage();
        saveImage(shot.scaled(shot.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                  name);
        saveImage(shot, name + QStringLiteral("-1x"));
    }

    void saveImage(const QImage& image, const QString& name)
    {
        const QString path = m_folder.filePath(name + QStringLiteral(".png"));
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            // A failed write only clears m_ok; later saves still run and main reports it at the
            // end.
            m_ok = false;
        }
    }

private:
    QDir m_folder;
    bool m_ok = true;
};

void normalView(Renderer& out)
{
    FakeViewHost host;
    host.entries = {"フレッツ接続", "Provider B"};
    frmNMain view(host);
    view.ViewCtrlPanel("未接続", "21:07", "2026/03/04");
    out.save(view, "normal-idle");
    // The same view is updated in place between saves, so each later shot shows the earlier texts
    // plus these changes.
    host.iconId = Pictures::Connected;
    view.ViewCtrlLeft("0001:23:45", "0000:42:10", "0123:45:06");
    view.ViewCtrlRight("520", "1280", "48610");
    view.ViewCtrlPanel(" 接続", "tessa-host", "203.0.113.254");
    view.cTmmResponce(" - 経過");
    view.CvIcon();
    out.save(view, "normal-connected");
    view.ViewCtrlPanel("フレッツ接続：終了処理中…OK!", "a-rather-long-host-name",
                       "233.233.234.235");
    view.ViewCtrlRight("123456", "1234567", "9999999");
    out.save(view, "normal-long");
}

// The charge frame switched to the data volume.
void normalVolume(Renderer& out)
{
    FakeViewHost host;
    host.entries = {"モバイル回線"};
    host.iconId = Pictures::Connected;
    host.volume = true;
    frmNMain view(host);
    view.ViewCtrlLeft("0001:23:45", "0000:42:10", "0123:45:06");
    // Seven fields are passed and the empty ones are left unset, so only the filled figures and
    // caption change between shots.
    view.ViewCtrlVolume({"12.3 MB", "1.2 MB", "1.23 GB", {}, {}, "残3.77 GB", {}});
    view.ViewCtrlPanel(" 接続", "21:07", "2026/03/04");
    view.cTmmResponce(" - 経過");
    view.CvIcon();
    out.save(view, "normal-volume");
    // The widest figures and captions.
    view.ViewCtrlVolume({"999.9 MB", "999.9 MB", "18.4 EB", {}, {}, "残999.9 MB", {}});
    out.save(view, "normal-volume-long");
    view.ViewCtrlVolume({"999.9 MB", "999.9 MB", "18.4 EB", {}, {}, "超過9999999円", {}});
    out.save(view, "normal-volume-charged");
    view.ViewCtrlVolume({"—", "—", "0.0 MB", {}, {}, {}, {}});
    out.save(view, "normal-volume-unknown");
}

void easyView(Renderer& out)
{
    FakeViewHost host;
    host.iconId = Pictures::ConnectedBlink;
    frmEMain view(host);
    view.ViewCtrlLeft("0001:23:45", "0000:36:15");
    view.cTmmResponce(" - 経過");
    view.CvIcon();
    out.save(view, "easy-connected", 3);
}

void splashAndVersion(Renderer& out)
{
    AppOptionsRecord options;
    frmSplash splash(options);
    out.save(splash, "splash");
    FakeUrlOpener opener;
    FakeClock clock;
    frmAbout about(opener, clock, {}, QDir::currentPath());
    out.save(about, "about");
}

void icons(Renderer& out)
{
    const int sizes[] = {16, 20, 22, 24, 32, 48};
    // One row per icon id and panel colour gives 3 × 2 = 6 rows of 56 pixels, 336 high. One
    // 60-pixel column per size plus a 40-pixel margin gives 40 + 6 × 60 = 400 wide.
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
    out.saveImage(sheet.scaled(sheet.size() * 2), "icons");
}

} // namespace

int main(int argc, char** argv)
{
    // offscreen is only a default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The argument count is checked after QApplication is built. A wrong count exits with 2, and a
    // folder that cannot be created exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    Renderer out(folder);
    normalView(out);
    normalVolume(out);
    easyView(out);
    splashAndVersion(out);
    icons(out);
    return out.ok() ? 0 : 1;
}
