/*
 * Builds the version window and keeps it running until it closes. The constructor lays out the
 * title picture, the labels and the OK button in fixed geometry, sets the dialog-open mark through
 * setViewTag, draws the first animation frame and starts a 400 ms timer that draws each next one.
 * eventFilter watches every label made by addLabel. It underlines the link under the mouse and
 * opens the home page or the mail address on a left-button release inside that link. done clears
 * the mark and stops the timer once; the destructor clears the mark only if done never ran.
 */
#include "ui/frmAbout.h"

#include "common/Twips.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "ui/AboutInfo.h"
#include "ui/Pictures.h"
#include "ui/ViewFonts.h"
#include "ui/ViewFrame.h"
#include "ui/vx3defmd.h"

#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// This is the size handed to the animation: the picture box of 1935 by 255 twips, less four pixels
// in each direction for its two-pixel sunken border, so frames fill the space inside the border.
QSize canvasSize()
{
    // The picture box's border takes two pixels on each side.
    return Twips::size(1935, 255) - QSize(4, 4);
}

unsigned seedFrom(const Clock& clock)
{
    // The hour is not used, so the seed lies between 0 and 118. Minute 34 with second 56 gives 90,
    // and so does minute 56 with second 34.
    const DateTime now = clock.now();
    return unsigned(now.minute() + now.second());
}

} // namespace

frmAbout::frmAbout(UrlOpener& opener, const Clock& clock, std::function<void(bool)> setViewTag,
                   const QString& programDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_opener(opener), m_setViewTag(std::move(setViewTag)), m_programDir(programDir),
      m_animation(Pictures::titleStrips(), canvasSize(),
                  QGuiApplication::palette().color(QPalette::Window).rgb(), seedFrom(clock))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Version Info."));
    const QFont font = ViewFonts::proportionalJapanese(9);
    setFont(font);
    setFixedSize(Twips::size(5205, 1815));
    // The mark is set as soon as the window is built; done or the destructor takes it off again.
    if (m_setViewTag)
        m_setViewTag(true);

    auto* frame = new ViewFrame(this, QStringLiteral("Frame1"), QString(),
                                Twips::rect(60, 0, 4215, 1755), font);
    m_picTitle = new QLabel(frame);
    m_picTitle->setObjectName(QStringLiteral("picTitle"));
    m_picTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_picTitle->setLineWidth(2);
    m_picTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picTitle->setGeometry(Twips::rect(180, 240, 1935, 255));

    // The number is only the suffix of the object name (Label1_2 here); the point is in pixels
    // inside the frame.
    addLabel(frame, 2, QStringLiteral("PPP 接続の監視"), {150, 18});
    m_lblVersion = addLabel(frame, 4, QStringLiteral("Version "), {12, 38});
    addLabel(frame, 3, QStringLiteral("for Linux desktops"), {150, 38});
    const QUrl home = AboutInfo::homePageUrl(m_programDir);
    m_lblHomePage =
        addLabel(frame, 8, QStringLiteral("HomePage : ") + QFileInfo(home.toLocalFile()).fileName(),
                 {12, 57});
    // The label shows only the file name; the full local path is in the tooltip.
    m_lblHomePage->setToolTip(home.toLocalFile());
    m_lblMail =
        addLabel(frame, 7, QStringLiteral("Mail to : ") + AboutInfo::kMailAddress, {12, 72});
    m_lblMail->setToolTip(AboutInfo::mailUrl().toString());
    addLabel(frame, 5, QStringLiteral("© Tessa maintainers"), {12, 90});
    addLabel(frame, 6, QStringLiteral("Qt %1 / C++20").arg(QString::fromLatin1(qVersion())),
             {150, 90});
    // The links a size smaller, so the whole mail address fits the frame.
    const QFont linkFont = ViewFonts::proportionalJapanese(8.25);
    // addLabel sized these labels with the dialog font, so each is sized again after the smaller
    // font is set.
    for (QLabel* link : {m_lblHomePage, m_lblMail}) {
        link->setFont(linkFont);
        link->adjustSize();
        QPalette pal = link->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        link->setPalette(pal);
        link->setCursor(Qt::PointingHandCursor);
    }

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setGeometry(Twips::rect(4440, 300, 615, 615));
    icon->setPixmap(
        Pictures::icon(Pictures::NotConnected).pixmap(icon->size(), devicePixelRatio()));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(Twips::rect(4395, 1290, 720, 360));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The version text goes in after the label is built, and adjustSize makes the label as wide as
    // that text rather than the placeholder.
    m_lblVersion->setText(versionText());
    m_lblVersion->adjustSize();
    // The window is centred on the available area of the primary screen; without a screen it stays
    // where the window system puts it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Drawing the first frame now keeps the picture from being empty for the 400 ms before the
    // first timeout.
    tmrAnim_Timer();
    vx3defmd::SetTopMost(this, true);

    m_tmrAnim.setInterval(400);
    connect(&m_tmrAnim, &QTimer::timeout, this, &frmAbout::tmrAnim_Timer);
    m_tmrAnim.start();
}

frmAbout::~frmAbout()
{
    // Dropped without having been closed: the mark must not stay behind.
    if (!m_closed && m_setViewTag)
        m_setViewTag(false);
}

QString frmAbout::versionText() const
{
    return AboutInfo::programVersionText();
}

QLabel* frmAbout::addLabel(QWidget* parent, int index, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    // Plain text, so a '<' or '&' in a label's text is shown as written and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    // Mouse tracking lets MouseMove arrive without a button held, which hover needs; the filter on
    // this dialog sees those events first.
    label->setMouseTracking(true);
    label->installEventFilter(this);
    m_labels.append(label);
    return label;
}

void frmAbout::tmrAnim_Timer()
{
    m_animation.nextFrame();
    m_picTitle->setPixmap(QPixmap::fromImage(m_animation.canvas()));
}

void frmAbout::setUnderline(QLabel* link, bool on)
{
    QFont f = link->font();
    // This returns early when nothing changes, since hover runs on every mouse move over a watched
    // label.
    if (f.underline() == on)
        return;
    f.setUnderline(on);
    link->setFont(f);
}

void frmAbout::hover(QLabel* label)
{
    // The link under the mouse is underlined and the other link is cleared; moving onto any other
    // watched label clears both.
    if (label == m_lblHomePage || label == m_lblMail) {
        setUnderline(label, true);
        setUnderline(label == m_lblHomePage ? m_lblMail : m_lblHomePage, false);
    } else {
        setUnderline(m_lblHomePage, false);
        setUnderline(m_lblMail, false);
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    // Events of any object other than these labels go straight on.
    if (!label || !m_labels.contains(label))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        hover(label);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        // A link opens only if the release lands inside it, so a press dragged off a link and let
        // go elsewhere opens nothing.
        if (e->button() == Qt::LeftButton && label->rect().contains(e->position().toPoint())) {
            if (label == m_lblHomePage)
                m_opener.open(AboutInfo::homePageUrl(m_programDir));
            else if (label == m_lblMail)
                m_opener.open(AboutInfo::mailUrl());
        }
    }
    // Every label event is passed on to the base, so the labels still get their moves and
    // releases.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::done(int result)
{
    // m_closed makes the clearing happen once, even if done is called again, and tells the
    // destructor it has already happened.
    if (!m_closed) {
        m_closed = true;
        m_tmrAnim.stop();
        if (m_setViewTag)
            m_setViewTag(false);
    }
    QDialog::done(result);
    // This runs after QDialog::done, once the window has been hidden.
    vx3defmd::SetTopMost(this, false);
}
