#include "ui/PopupDialog.h"

#include "common/Twips.h"
#include "platform/SoundService.h"
#include "ui/vx3defmd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// QLabel wraps a line a pixel or two before its advance fills the width.
constexpr int kTextSlack = 4;

} // namespace

PopupDialog::PopupDialog(SoundService& sound, QWidget* parent, int widthTwips, int heightTwips)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_sound(sound),
      m_image(new QLabel(this)), m_label(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips::size(widthTwips, heightTwips));
    m_image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_label->setTextFormat(Qt::PlainText); // "&" shows as it is
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &PopupDialog::countDown);
}

void PopupDialog::placeContent(QRect image, QRect text)
{
    m_image->setGeometry(image);
    m_label->setGeometry(text);
}

void PopupDialog::placeNote(QRect note)
{
    if (!m_note) {
        m_note = new QLabel(this);
        m_note->setTextFormat(Qt::PlainText);
        m_note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_note->setGeometry(note);
}

void PopupDialog::setNote(const QString& text)
{
    if (m_note)
        m_note->setText(text);
}

void PopupDialog::fitText()
{
    // A line wider than its place would wrap, leaving a word or a "！"
    // alone on a line: the window grows to hold the longest line, its
    // buttons staying centred beneath.
    int widest = 0;
    for (const QString& line : m_label->text().split(u'\n'))
        widest = std::max(widest, m_label->fontMetrics().horizontalAdvance(line));
    const int grow = widest + kTextSlack - m_label->width();
    if (grow <= 0)
        return;
    setFixedSize(width() + grow, height());
    for (QLabel* label : {m_label, m_note}) {
        if (label)
            label->resize(label->width() + grow, label->height());
    }
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        button->move(button->x() + grow / 2, button->y());
}

QString PopupDialog::text() const
{
    return m_label->text();
}

void PopupDialog::SetDlgItems(const QString& ViewText, const QString& TitleText, int TimeOutSec,
                              int mvLeft, int mvTop)
{
    QString shown = ViewText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_label->setText(shown);
    setWindowTitle(TitleText);
    fitText();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(width(), height());
    const int left = mvLeft == -1 ? (area.width() - width()) / 2 : Twips::toPixels(mvLeft);
    const int top = mvTop == -1 ? (area.height() - height()) / 2 : Twips::toPixels(mvTop);
    move(left, top);

    m_timeOutSec = TimeOutSec;
    m_tickCount = 0;
    counted();
    m_timer.start();
    vx3defmd::SetTopMost(this, true); // before showing, so the window is shown once
    show();
    vx3defmd::PlayBeep(m_sound, SoundService::Information);
}

void PopupDialog::countDown()
{
    ++m_tickCount;
    if (m_tickCount < m_timeOutSec) {
        counted();
        return;
    }
    m_tickCount = 0;
    if (!beginAnswer())
        return;
    timedOut();
    finish();
}

bool PopupDialog::beginAnswer()
{
    m_timer.stop();
    if (m_answered)
        return false;
    m_answered = true;
    return true;
}

void PopupDialog::finish()
{
    m_timer.stop();
    if (m_closing)
        return;
    m_closing = true;
    close();
}

void PopupDialog::closeEvent(QCloseEvent* event)
{
    // The title bar and the window manager cannot close the window.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

void PopupDialog::reject() {} // Escape does not close it either
