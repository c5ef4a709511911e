#include "ui/ViewWindow.h"

#include "common/Twips.h"
#include "core/SettingsFields.h"
#include "core/SettingsStore.h"
#include "core/ValueText.h"
#include "ui/Pictures.h"
#include "ui/ViewHost.h"
#include "ui/vx3defmd.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

namespace Def = SettingsKeys::Def;
const QString kSection = SettingsFields::sectionName(Def::kSection);
const QString kConnectKey = SettingsFields::keyName(Def::kSection, Def::SelectedEntry);
// The pointer must move this far with the left button down before the window
// follows it; a plain click or double-click therefore never starts a move.
constexpr int kDragStart = 3;

} // namespace

ViewWindow::ViewWindow(ViewHost& host, const QString& name, const Keys& keys, QSize clientTwips,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_host(host), m_keys(keys),
      m_client(new QWidget(this))
{
    setObjectName(name);
    setWindowTitle(QString());
    const QSize clientSize = Twips::size(clientTwips.width(), clientTwips.height());
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setGeometry(QRect(QPoint(1, 1), clientSize));
    setFixedSize(clientSize + QSize(2, 2));
    watch(m_client);
}

ViewWindow::~ViewWindow() = default;

QComboBox* ViewWindow::addCombo(QWidget* parent, QPoint topLeft, int width)
{
    m_combo = new QComboBox(parent);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setGeometry(topLeft.x(), topLeft.y(), width, 20);
    return m_combo;
}

QLabel* ViewWindow::addIcon(QWidget* parent, const QRect& geometry)
{
    m_icon = new QLabel(parent);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setGeometry(geometry);
    m_icon->setAlignment(Qt::AlignCenter);
    watch(m_icon, ViewMouse::Area::Icon);
    return m_icon;
}

void ViewWindow::watch(QWidget* w, ViewMouse::Area area)
{
    m_areas.insert(w, area);
    w->installEventFilter(this);
}

int ViewWindow::comboListIndex() const
{
    return m_combo ? m_combo->currentIndex() : -1;
}

void ViewWindow::setComboListIndex(int index)
{
    if (m_combo && index >= -1 && index < m_combo->count())
        m_combo->setCurrentIndex(index);
}

void ViewWindow::Refresh()
{
    update();
}

void ViewWindow::CvIcon()
{
    const int id = m_host.currentIconId();
    if (id == m_iconId)
        return; // most ticks: the same picture
    m_iconId = id;
    const QIcon icon = m_host.currentIcon();
    if (m_icon) {
        // The two pictures of the blink alternate every tick while connected:
        // each is drawn at the label's size once.
        auto it = m_iconPixmaps.find(icon.cacheKey());
        if (it == m_iconPixmaps.end()) {
            if (m_iconPixmaps.size() >= 4)
                m_iconPixmaps.clear();
            it = m_iconPixmaps.insert(icon.cacheKey(),
                                      icon.pixmap(m_icon->size(), devicePixelRatio()));
        }
        m_icon->setPixmap(*it);
    }
    // The window icon of this frameless tool window shows nowhere (no title
    // bar, no taskbar button); it follows the connected and not-connected
    // pictures but not the blink, which would cost a trip to the window
    // system at every tick. On X every size of a window icon goes to the
    // server; the three a window manager uses are enough.
    if (id != Pictures::ConnectedBlink && id != m_windowIconId) {
        m_windowIconId = id;
        QIcon sizes;
        for (int size : {16, 32, 48})
            sizes.addPixmap(icon.pixmap(size));
        setWindowIcon(sizes);
    }
}

void ViewWindow::LoadSub()
{
    SettingsStore& store = m_host.settings();
    if (m_host.placesWindows()) {
        const int top = store.getWhole(kSection, m_keys.top, 0);
        const int left = store.getWhole(kSection, m_keys.left, 0);
        move(Twips::toPixels(left), Twips::toPixels(top));
    }
    m_entryIndex = m_host.entryListIndex();
    vx3defmd::SetTopMost(this, m_host.wndPos());
}

void ViewWindow::SaveSub()
{
    SettingsStore& store = m_host.settings();
    // Where the compositor put the window is not known to it: the saved
    // position stays as it was.
    if (m_host.placesWindows()) {
        store.PutIniString(kSection, m_keys.top, ValueText::wholeText(Twips::fromPixels(y())));
        store.PutIniString(kSection, m_keys.left, ValueText::wholeText(Twips::fromPixels(x())));
    }
    store.PutIniString(kSection, kConnectKey, ValueText::wholeText(comboListIndex()));
}

void ViewWindow::showPanelMenu(const QPoint&) {}

void ViewWindow::doubleClicked(QWidget*) {}

void ViewWindow::closeEvent(QCloseEvent* event)
{
    SaveSub();
    // Hidden first: the window is going anyway, and a topmost change on a
    // visible window would show it again.
    hide();
    vx3defmd::SetTopMost(this, false);
    event->accept();
}

void ViewWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto area = m_areas.constFind(watched);
    if (area == m_areas.cend())
        return QWidget::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(w, static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick: {
        // The second press of a double-click arrives as this event alone. The
        // press may have let the controller replace this view.
        QPointer<ViewWindow> self(this);
        QPointer<QWidget> target(w);
        press(w, static_cast<QMouseEvent*>(event));
        if (self && target)
            doubleClicked(w);
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragArmed && (e->buttons() & Qt::LeftButton) &&
            (e->globalPosition().toPoint() - m_pressGlobal).manhattanLength() >= kDragStart) {
            m_dragArmed = false;
            vx3defmd::DragMove(this);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragArmed = false;
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ViewWindow::press(QWidget* w, QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    m_dragArmed = false;
    switch (ViewMouse::onPress(m_areas.value(w), event->button(), event->buttons())) {
    case ViewMouse::Action::MainMenu:
        m_host.showPopupMenu(global);
        break;
    case ViewMouse::Action::Options:
        m_host.ViewOpt();
        break;
    case ViewMouse::Action::Hide:
        m_host.FuncInTray();
        break;
    case ViewMouse::Action::IpMenu:
        showPanelMenu(global);
        break;
    case ViewMouse::Action::SwitchCharges:
        switchCharges();
        break;
    case ViewMouse::Action::Drag:
        m_dragArmed = true;
        m_pressGlobal = global;
        break;
    case ViewMouse::Action::None:
        break;
    }
}
