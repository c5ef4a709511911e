/*
 * A fixed-size dialog that runs the migration's two steps when it loads, fills one line per step
 * with the migration's own text, and puts any further note below the button. The migration hands
 * each slow store step to runAside, which runs it in a thread while a nested event loop keeps the
 * window painting. If a step runs long, a line with cycling dots appears in place of the line that
 * step will fill. OK and the close box are refused until both steps are done.
 */
#include "migrate/Form1.h"

#include "common/Twips.h"
#include "migrate/Migration.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <memory>

namespace {

// The desktop's proportional Japanese font, 9 points at 96 dots per inch.
QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    // 12 pixels is 9 points at 96 dots per inch: 9 × 96 / 72 = 12.
    font.setPixelSize(12);
    return font;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QPoint at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(at);
    // Only a position is given, so the label is sized to fit its text.
    l->adjustSize();
    return l;
}

const QString kWorking = QStringLiteral("処理中です");

// In the units Twips converts; kHeight is also where a note begins in showNote.
constexpr int kWidth = 4125;
constexpr int kHeight = 1695;

} // namespace

Form1::Form1(Migration& migration, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_migration(migration)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("移行終了"));
    setFont(formFont());
    setFixedSize(Twips::size(kWidth, kHeight));
    m_lbl[0] = label(this, QStringLiteral("lbl0"),
                     QStringLiteral("レジストリデータを iniファイルに転送しました。"),
                     Twips::point(420, 240));
    m_lbl[1] = label(this, QStringLiteral("lbl1"),
                     QStringLiteral("レジストリデータを削除しました。"), Twips::point(420, 540));
    m_lbl[0]->hide();
    m_lbl[1]->hide();
    m_maker = label(this, QStringLiteral("lblMaker"), QStringLiteral("Tessaline Project"),
                    Twips::point(1860, 960));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setGeometry(Twips::rect(1425, 1260, 1275, 315));
    m_ok->setDefault(true);
    // Enabled only at the end of Form_Load.
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_working = label(this, QStringLiteral("lblWorking"), kWorking + QStringLiteral("..."),
                      Twips::point(420, 240));
    m_working->hide();
    m_workingDelay.setSingleShot(true);
    m_workingDelay.setInterval(1000);
    connect(&m_workingDelay, &QTimer::timeout, this, [this] {
        // The working line takes the place of the running step's own line, which is still hidden;
        // the first tick shows one dot at once.
        m_working->move(m_lbl[m_line]->pos());
        m_dots = 0;
        tickWorking();
        m_working->show();
        m_workingTick.start();
    });
    m_workingTick.setInterval(400);
    connect(&m_workingTick, &QTimer::timeout, this, &Form1::tickWorking);
    // From here on every slow step of the migration runs through this window.
    m_migration.setSlowRunner([this](const std::function<void()>& work) { runAside(work); });
}

// The window with its frame, once the frame is known.
void Form1::centre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    // The frame geometry is moved rather than the client area, so the window with its frame is
    // centred.
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void Form1::tickWorking()
{
    // Cycles 1, 2, 3, 1: from 0 it gives 1, from 3 it gives 1 again.
    m_dots = m_dots % 3 + 1;
    m_working->setText(kWorking + QString(m_dots, u'.'));
}

void Form1::runAside(const std::function<void()>& work)
{
    // The nested loop keeps timers and painting alive until the thread's finished signal quits it.
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create(work));
    // The signal crosses threads and reaches the loop as a queued call, so a step that ends before
    // exec begins still ends the loop.
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    m_workingDelay.start();
    thread->start();
    loop.exec();
    // The thread must have ended fully before the unique_ptr deletes it.
    thread->wait();
    // A step shorter than the delay (1000 ms by default) never shows the working line.
    m_workingDelay.stop();
    m_workingTick.stop();
    m_working->hide();
}

void Form1::Form_Load()
{
    // Centred before showing for a first placement, and again after, once the frame is known.
    centre();
    show();
    centre();
    // Lets the window paint before the first step blocks.
    QApplication::processEvents();

    // While set, closeEvent refuses closing; closes can only arrive through the nested event loops
    // below.
    m_running = true;
    m_line = 0;
    m_migration.transfer();
    m_lbl[0]->setText(m_migration.transferText());
    m_lbl[0]->adjustSize();
    m_lbl[0]->show();
    QApplication::processEvents();

    m_line = 1;
    m_migration.removeOld();
    m_lbl[1]->setText(m_migration.removalText());
    m_lbl[1]->adjustSize();
    m_lbl[1]->show();
    showNote();
    QApplication::processEvents();

    m_running = false;
    m_ok->setEnabled(true);
    m_ok->setFocus();
}

// Anything more to say goes below the button; the window grows to hold it.
void Form1::showNote()
{
    const QString text = m_migration.note();
    if (text.isEmpty())
        return;
    // Starts at the old bottom edge, with the 420 margin on each side; the zero height is replaced
    // by heightForWidth.
    const QRect area = Twips::rect(420, kHeight, kWidth - 2 * 420, 0);
    m_note->setText(text);
    const int height = m_note->heightForWidth(area.width());
    m_note->setGeometry(area.x(), area.y(), area.width(), height);
    m_note->show();
    // The window grows to the note's bottom plus a 240 margin.
    setFixedSize(width(), area.y() + height + Twips::toPixels(240));
    centre();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The window stays until the steps are done.
    if (m_running)
        event->ignore();
    else
        event->accept();
}
