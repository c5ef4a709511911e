/*
 * Builds one parentless QMenu, owned through m_menu, whose actions forward to this object's
 * signals. The items of the two submenus emit browserChosen or mailerChosen with index 0 or 1.
 * Before each opening, callers set visibility and the check state with prepare and enable items
 * with setAvailable and the two single setters. They then open the menu with popupAt.
 */
#include "monitor/PopupMenu.h"

#include <QAction>

PopupMenu::PopupMenu(QObject* parent) : QObject(parent), m_menu(std::make_unique<QMenu>())
{
    m_menu->setTitle(QStringLiteral("PopUp"));
    QMenu* m = m_menu.get();
    mnuConClose = m->addAction(QStringLiteral("切断"), this, &PopupMenu::disconnectChosen);
    mnuInTray = m->addAction(QStringLiteral("タスクトレイへ"), this, &PopupMenu::inTrayChosen);
    mnuSh = m->addMenu(QStringLiteral("ブラウザ起動"));
    mnuSh->addAction(QStringLiteral("通常起動"), this, [this] { emit browserChosen(0); });
    mnuSh->addAction(QStringLiteral("設定場所を開く"), this, [this] { emit browserChosen(1); });
    mnuSh2 = m->addMenu(QStringLiteral("メーラー起動"));
    mnuSh2->addAction(QStringLiteral("通常起動"), this, [this] { emit mailerChosen(0); });
    mnuSh2->addAction(QStringLiteral("メールを書く"), this, [this] { emit mailerChosen(1); });
    // This item starts checked; prepare overwrites its state before each opening.
    mnuWTop = m->addAction(QStringLiteral("常に手前"));
    mnuWTop->setCheckable(true);
    mnuWTop->setChecked(true);
    connect(mnuWTop, &QAction::triggered, this, &PopupMenu::topMostToggled);
    m->addSeparator();
    mnuFuncSwitch =
        m->addAction(QStringLiteral("表示切り替え"), this, &PopupMenu::switchViewChosen);
    // Before the history, so the items under it keep their places from the bottom.
    mnuFuncBought = m->addAction(QStringLiteral("追加チャージ…"), this, &PopupMenu::boughtChosen);
    mnuFuncHistory = m->addAction(QStringLiteral("履歴表示"), this, &PopupMenu::historyChosen);
    mnuFuncOptions = m->addAction(QStringLiteral("機能設定表示"), this, &PopupMenu::optionsChosen);
    mnuFuncVersion =
        m->addAction(QStringLiteral("バージョン情報"), this, &PopupMenu::versionChosen);
    mnuAppEnd = m->addAction(QStringLiteral("終了"), this, &PopupMenu::quitChosen);
    mnuAppEndClose = m->addAction(QStringLiteral("このメニューを閉じる")); // only closes the menu
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::prepare(bool wndPos, bool counting, bool viewVisible)
{
    mnuWTop->setChecked(wndPos);
    // Disconnecting is offered only while counting, and the tray item only while the view is
    // visible.
    mnuConClose->setVisible(counting);
    mnuInTray->setVisible(viewVisible);
}

void PopupMenu::setAvailable(bool options, bool version, bool shell)
{
    mnuFuncOptions->setEnabled(options);
    mnuFuncVersion->setEnabled(version);
    // The submenus are disabled through their own menu actions, so neither can be opened.
    mnuSh->menuAction()->setEnabled(shell);
    mnuSh2->menuAction()->setEnabled(shell);
}

void PopupMenu::setHistoryAvailable(bool history)
{
    mnuFuncHistory->setEnabled(history);
}

void PopupMenu::setBoughtAvailable(bool bought)
{
    mnuFuncBought->setEnabled(bought);
}

void PopupMenu::popupAt(const QPoint& globalPos)
{
    // Polishing and resizing first make sizeHint reflect the items prepare just showed or hid.
    // Example: with the pointer at x 800 and a menu 200 pixels wide, the menu opens at x 600.
    m_menu->ensurePolished();
    m_menu->adjustSize();
    m_menu->popup(QPoint(globalPos.x() - m_menu->sizeHint().width(), globalPos.y()));
}
