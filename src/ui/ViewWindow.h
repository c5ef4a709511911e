#pragma once

#include "ui/ViewForm.h"
#include "ui/ViewMouse.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class ViewHost;

// What both views share: a frameless tool window with a thin border, its
// position and entry index in the settings, the icon, the dialog-open mark and
// the mouse handling of labels, frames and the icon.
class ViewWindow : public QWidget, public ViewForm {
    Q_OBJECT
public:
    ~ViewWindow() override;

    void CvIcon() override;
    void LoadSub() override;
    void SaveSub() override;

    QString Name() const override { return objectName(); }
    QString Tag() const override { return m_tag; }
    void setTag(const QString& tag) override { m_tag = tag; }
    int comboListIndex() const override;
    void setComboListIndex(int index) override;
    void Refresh() override;
    QWidget* window() override { return this; }

protected:
    struct Keys {
        QString top;
        QString left;
    };

    ViewWindow(ViewHost& host, const QString& name, const Keys& keys, QSize clientTwips,
               QWidget* parent);

    ViewHost& host() const { return m_host; }
    QWidget* client() const { return m_client; }
    // The entry index the view was loaded with (the controller's selection).
    int loadedEntryIndex() const { return m_entryIndex; }

    QComboBox* combo() const { return m_combo; }
    QComboBox* addCombo(QWidget* parent, QPoint topLeft, int width);
    QLabel* addIcon(QWidget* parent, const QRect& geometry);
    // Presses on w (and double-clicks) reach the view's mouse handling.
    void watch(QWidget* w, ViewMouse::Area area = ViewMouse::Area::Background);

    virtual void showPanelMenu(const QPoint& globalPos);
    // Switches the charge frame between charges and data volume.
    virtual void switchCharges() {}
    virtual void doubleClicked(QWidget* w);

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(QWidget* w, QMouseEvent* event);

    ViewHost& m_host;
    Keys m_keys;
    QWidget* m_client;
    QComboBox* m_combo = nullptr;
    QLabel* m_icon = nullptr;
    QString m_tag;
    int m_entryIndex = -1;
    QHash<QObject*, ViewMouse::Area> m_areas;
    int m_iconId = 0;
    int m_windowIconId = 0;
    QHash<qint64, QPixmap> m_iconPixmaps; // by the icon's cache key

    bool m_dragArmed = false;
    QPoint m_pressGlobal;
};
