#include "migrate/Form1.h"

#include "common/Twips.h"
#include "migrate/Migration.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// The desktop's proportional Japanese font, 9 points at 96 dots per inch.
QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QPoint at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(at);
    l->adjustSize();
    return l;
}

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
    m_ok->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    m_note->hide();
}

void Form1::Form_Load()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    QApplication::processEvents();

    m_running = true;
    m_migration.transfer();
    m_lbl[0]->setText(m_migration.transferText());
    m_lbl[0]->adjustSize();
    m_lbl[0]->show();
    QApplication::processEvents();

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
    const QRect area = Twips::rect(420, kHeight, kWidth - 2 * 420, 0);
    m_note->setText(text);
    const int height = m_note->heightForWidth(area.width());
    m_note->setGeometry(area.x(), area.y(), area.width(), height);
    m_note->show();
    setFixedSize(width(), area.y() + height + Twips::toPixels(240));
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The steps run only a moment; the window stays until they are done.
    if (m_running)
        event->ignore();
    else
        event->accept();
}
