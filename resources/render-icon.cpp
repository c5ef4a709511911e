// Draws an SVG picture as a PNG of the given size, as the program shows it:
// render-icon IN.svg WIDTH HEIGHT OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fputs("usage: render-icon IN.svg WIDTH HEIGHT OUT.png\n", stderr);
        return 2;
    }
    // Pictures with text need the fonts, which need an application; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bool wide = false;
    bool high = false;
    const int width = QString::fromLocal8Bit(argv[2]).toInt(&wide);
    const int height = QString::fromLocal8Bit(argv[3]).toInt(&high);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!wide || !high || width <= 0 || height <= 0 || !renderer.isValid()) {
        std::fprintf(stderr, "render-icon: cannot draw %s at %s x %s pixels\n", argv[1], argv[2],
                     argv[3]);
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[4]), "PNG")) {
        std::fprintf(stderr, "render-icon: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
