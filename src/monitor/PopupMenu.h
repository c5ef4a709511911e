#pragma once

#include <QMenu>
#include <QObject>
#include <memory>

class QAction;

// The program's main pop-up menu, opened from the tray icon and from the views.
class PopupMenu : public QObject {
    Q_OBJECT
public:
    explicit PopupMenu(QObject* parent = nullptr);
    ~PopupMenu() override;

    // The three items that depend on the moment.
    void prepare(bool wndPos, bool counting, bool viewVisible);
    // Opens the menu with its right edge at the pointer.
    void popupAt(const QPoint& globalPos);
    // Items whose windows do not exist yet stay disabled.
    void setAvailable(bool options, bool version, bool shell);
    void setHistoryAvailable(bool history);
    void setBoughtAvailable(bool bought);

    QMenu* menu() { return m_menu.get(); }
    QAction* mnuConClose = nullptr;
    QAction* mnuInTray = nullptr;
    QAction* mnuWTop = nullptr;
    QAction* mnuFuncSwitch = nullptr;
    QAction* mnuFuncHistory = nullptr;
    QAction* mnuFuncBought = nullptr;
    QAction* mnuFuncOptions = nullptr;
    QAction* mnuFuncVersion = nullptr;
    QAction* mnuAppEnd = nullptr;
    QAction* mnuAppEndClose = nullptr;
    QMenu* mnuSh = nullptr;
    QMenu* mnuSh2 = nullptr;

signals:
    void disconnectChosen();
    void inTrayChosen();
    void browserChosen(int index);
    void mailerChosen(int index);
    void topMostToggled(bool checked);
    void switchViewChosen();
    void historyChosen();
    void boughtChosen();
    void optionsChosen();
    void versionChosen();
    void quitChosen();

private:
    std::unique_ptr<QMenu> m_menu;
};
