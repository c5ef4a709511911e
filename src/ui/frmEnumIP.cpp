/*
 * Shows the local host name in the caption and its addresses in a list, in a small fixed-size
 * window. The constructor lays out the list and two buttons, centres the window on its owner's
 * screen and runs the first lookup at once; the recheck button repeats it. The ip_ object is held
 * only while the window is open. closeEvent releases it, and after that cmdReChk_Click does
 * nothing.
 */
#include "ui/frmEnumIP.h"

#include "net/ip_.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

// Sizes at 15 twips to a pixel.
constexpr QSize kClient(211, 147);
constexpr QRect kList(0, 0, 209, 112);
constexpr QRect kReChk(16, 116, 81, 25);
constexpr QRect kOK(112, 116, 81, 25);

// The hourglass while the lookup runs, restored however the lookup ends.
class WaitCursor {
public:
    // The cursor is set here and restored in the destructor, so an early return or an exception in
    // the lookup still restores it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

frmEnumIP::frmEnumIP(SocketService& sockets, MessageBoxService& boxes, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      List1(new QListWidget(this)), cmdReChk(new QPushButton(QStringLiteral("再チェック"), this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmEnumIP"));
    setWindowTitle(QStringLiteral("IPアドレスの列挙"));
    setFixedSize(kClient);
    setSizeGripEnabled(false);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(kList);
    cmdReChk->setObjectName(QStringLiteral("cmdReChk"));
    cmdReChk->setGeometry(kReChk);
    // The button is not auto-default, so Enter goes to OK rather than repeating the lookup.
    cmdReChk->setAutoDefault(false);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(kOK);
    cmdOK->setDefault(true);
    connect(cmdReChk, &QPushButton::clicked, this, &frmEnumIP::cmdReChk_Click);
    // close is used rather than accept, so closeEvent runs and releases the lookup object.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);

    m_ip = std::make_unique<ip_>(sockets, boxes);
    // The owner's screen is used when there is one, otherwise the primary screen; the window is
    // centred on the whole screen geometry, not only its available part.
    if (const QScreen* screen =
            owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    // The first lookup runs during construction, so the window opens with its list already filled.
    cmdReChk_Click();
}

frmEnumIP::~frmEnumIP() = default;

frmEnumIP* frmEnumIP::showFor(QPointer<frmEnumIP>& open, QWidget* owner, SocketService& sockets,
                              MessageBoxService& boxes)
{
    // The QPointer becomes null once the window it held is deleted on close, so a closed window is
    // built anew.
    if (!open) {
        // Without an owner nothing is created, but a window that is already open is still brought
        // forward.
        if (!owner)
            return nullptr;
        open = new frmEnumIP(sockets, boxes, owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

QStringList frmEnumIP::listItems(const QString& addressList)
{
    QStringList items = addressList.split(QLatin1Char(','));
    // "a,b," splits into a, b and an empty item, which is dropped. An empty text splits into one
    // empty item, which is also dropped, leaving no rows.
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

void frmEnumIP::cmdReChk_Click()
{
    // m_ip is null after closeEvent.
    if (!m_ip)
        return;
    const WaitCursor wait;
    // Processing events lets the wait cursor show before the lookup blocks the event loop.
    QCoreApplication::processEvents();
    List1->clear();
    QString host;
    QString list;
    // A count above zero means success; otherwise the caption shows the error and the list stays
    // empty.
    if (m_ip->Enum_ip(host, list) > 0) {
        setWindowTitle(QStringLiteral("HOST: ") + host);
        List1->addItems(listItems(list));
    } else {
        setWindowTitle(QStringLiteral("Error Raised."));
    }
    // Why nothing was found, when the host name itself could not be had.
    List1->setToolTip(m_ip->LastErrorText());
}

void frmEnumIP::closeEvent(QCloseEvent* event)
{
    m_ip.reset();
    QDialog::closeEvent(event);
}
