// The floor for tessa's idle CPU and start-up: a minimal Qt program with what
// tessa shows while idle — a tray icon, a frameless tool window of labels (one
// in Japanese, which loads a Japanese font), and a 500 ms timer that sets the
// time of day on one of them.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("floor"));
    tray.show();
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(&window);
    QLabel* clock = nullptr;
    for (int i = 0; i < 12; ++i) {
        auto* label = new QLabel(QStringLiteral("0000:00:00"), &window);
        layout->addWidget(label);
        clock = label;
    }
    layout->addWidget(new QLabel(QStringLiteral("未接続"), &window));
    window.show();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [clock] {
        const QString now = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        if (clock->text() != now)
            clock->setText(now);
    });
    timer.start(500);
    return app.exec();
}
