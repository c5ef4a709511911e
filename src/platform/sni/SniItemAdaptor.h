/*
 * Describes the StatusNotifierItem interface to QtDBus. Each Q_PROPERTY pairs a protocol property
 * with a getter. Category, Id, Title, Status, WindowId and ItemIsMenu are constants, the overlay
 * and attention icons read as empty, and the rest ask the SniItemObject. The public slots become
 * the protocol's methods and the signals its change signals, which is why their names keep the
 * protocol's capitalisation.
 */
#pragma once

#include "platform/sni/SniTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

class SniItemObject;

// The org.kde.StatusNotifierItem interface of a StatusNotifierItem.
class SniItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QList<SniPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(QList<SniPixmap> OverlayIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(QList<SniPixmap> AttentionIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    // The item becomes the adaptor's QObject parent and deletes it.
    explicit SniItemAdaptor(SniItemObject* item);
    ~SniItemAdaptor() override;

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("tessa"); }
    QString title() const { return QStringLiteral("Tessa"); }
    QString status() const { return QStringLiteral("Active"); }
    // 0: no window is named.
    int windowId() const { return 0; }
    QString iconThemePath() const;
    QString iconName() const;
    QList<SniPixmap> iconPixmap() const;
    // Shared by the overlay and attention name properties, which are always empty here.
    QString none() const { return {}; }
    QList<SniPixmap> noPixmap() const { return {}; }
    SniToolTip toolTip() const;
    // false: the item is not only a menu, so a primary click reaches Activate.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    // Not owned; the item is the parent and outlives the adaptor.
    SniItemObject* m_item;
};
