#pragma once

#include "platform/sni/SniTypes.h"

#include <QDBusObjectPath>
#include <QMutex>
#include <QObject>
#include <QPoint>

// The item as panels read it. It may live on the thread that reads the bus
// connection: a panel reads the picture and the tip again at every change
// (twice a second while connected), and answering there spares the main
// thread a wake-up and two hand-overs per read. What it shows is set from the
// main thread, under a lock.
class SniItemObject : public QObject {
    Q_OBJECT
public:
    SniItemObject();
    ~SniItemObject() override;

    // Each emits the protocol's signal for the change.
    void setIcon(const QString& name, const QString& themePath, const QList<SniPixmap>& pictures);
    void setToolTip(const QString& tip);
    // The path of the item's menu; empty: it has none.
    void setMenuPath(const QString& path);

    QString iconName() const;
    QString iconThemePath() const;
    QList<SniPixmap> iconPixmap() const;
    SniToolTip toolTip() const;
    QDBusObjectPath menuPath() const;

signals:
    // From the panel, on the thread the object lives on.
    void activated(const QPoint& at);
    void contextMenuRequested(const QPoint& at);
    // For the protocol's signals.
    void iconChanged();
    void toolTipChanged();

private:
    mutable QMutex m_lock;
    QString m_iconName;
    QString m_themePath;
    QList<SniPixmap> m_pictures;
    QString m_tip;
    QString m_menu;
};
