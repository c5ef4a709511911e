/*
 * Builds a frameless splash window centred on the primary screen. The picture fills the window,
 * four white labels sit on top of it, and a check box writes the Splash option the moment it is
 * clicked. A one-second timer, a key press or a mouse press anywhere but on the check box ends it
 * through close(). closeEvent then stops the timer and emits closed().
 */
#include "ui/frmSplash.h"

#include "common/Twips.h"
#include "core/AppOptions.h"
#include "ui/AboutInfo.h"
#include "ui/Pictures.h"
#include "ui/ViewFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// The right-aligned texts end here, clear of the picture's edge.
constexpr int kTextRight = 262;

} // namespace

frmSplash::frmSplash(AppOptionsRecord& options, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_options(options)
{
    setObjectName(QStringLiteral("frmSplash"));
    const QSize size = Twips::size(4140, 1650);
    setFixedSize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    const QImage image = Pictures::splashImage(devicePixelRatio());
    // The fill colour is sampled from the picture at three quarters of its width and height, so
    // the label and check box backgrounds match the picture; a 200×100 image is sampled at pixel
    // (150, 75).
    m_background = image.pixelColor(image.width() * 3 / 4, image.height() * 3 / 4);

    m_Picture1 = new QLabel(this);
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    m_Picture1->setGeometry(rect());
    // Fills whatever the pixmap leaves uncovered, since the pixmap is anchored top left.
    m_Picture1->setAutoFillBackground(true);
    QPalette pal = m_Picture1->palette();
    pal.setColor(QPalette::Window, m_background);
    m_Picture1->setPalette(pal);
    m_Picture1->setPixmap(QPixmap::fromImage(image));
    m_Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture, each label, the check box and the window itself all get this same filter, so a
    // press on any of them reaches eventFilter.
    m_Picture1->installEventFilter(this);

    const QFont fixed = ViewFonts::fixedJapanese(9.75);
    const QFont font = ViewFonts::proportionalJapanese(9);
    QLabel* platform =
        addLabel(m_Picture1, QStringLiteral("lblPlatform"), QStringLiteral("For Linux"), fixed);
    // Right-aligned against kTextRight: the left edge is kTextRight minus the width from
    // adjustSize, so a label 60 pixels wide starts at 202.
    platform->move(kTextRight - platform->width(), Twips::toPixels(240));
    m_lblVersion =
        addLabel(m_Picture1, QStringLiteral("lblVersion"), AboutInfo::programVersionText(), fixed);
    m_lblVersion->move(kTextRight - m_lblVersion->width(), Twips::toPixels(480));
    addLabel(m_Picture1, QStringLiteral("lblMaker"), QStringLiteral("Tessa maintainers"), font)
        ->move(56, 44);
    addLabel(m_Picture1, QStringLiteral("lblRights"),
             QStringLiteral("No warranty; use at your own risk."),
             ViewFonts::proportionalJapanese(8.25))
        ->move(56, 58);

    m_Check1 = new QCheckBox(QStringLiteral("次回からスプラッシュを表示しない"), this);
    m_Check1->setObjectName(QStringLiteral("Check1"));
    m_Check1->setFont(font);
    m_Check1->setAutoFillBackground(true);
    pal = m_Check1->palette();
    pal.setColor(QPalette::Window, m_background);
    pal.setColor(QPalette::Button, m_background); // what a button fills its background with
    pal.setColor(QPalette::WindowText, Qt::black);
    m_Check1->setPalette(pal);
    m_Check1->move(Twips::point(600, 1260));
    m_Check1->adjustSize();
    m_Check1->installEventFilter(this);
    // The option is written on every click, so the choice holds even when the timer closes the
    // window right after.
    connect(m_Check1, &QCheckBox::clicked, this, [this](bool on) { m_options.Splash = on; });

    installEventFilter(this);
    m_Timer1.setInterval(1000);
    connect(&m_Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    m_Timer1.start();
}

QLabel* frmSplash::addLabel(QWidget* parent, const QString& name, const QString& text,
                            const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->adjustSize();
    label->installEventFilter(this);
    return label;
}

void frmSplash::Timer1_Timer()
{
    // Ticks one and two only count. The third tick, about three seconds after start(), stops the
    // timer and resets the count, so a later start counts from zero again.
    if (++m_ticks < 3)
        return;
    m_Timer1.stop();
    m_ticks = 0;
    close();
}

void frmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow(); // keys reach it without a click first
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    m_Timer1.stop();
    event->accept();
    emit closed();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        close();
        return true;
    }
    // A press on the check box passes through so it can toggle; a key press closes the window even
    // there.
    if (event->type() == QEvent::MouseButtonPress && watched != m_Check1) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
