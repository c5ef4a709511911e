#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The stand-in StatusNotifierWatcher and host (tests/support/sni-standin.py)
// on the session bus of the test, and what a test reads of the items that
// register with it, straight from the bus.
class SniStandIn {
public:
    SniStandIn();
    ~SniStandIn();
    SniStandIn(const SniStandIn&) = delete;
    SniStandIn& operator=(const SniStandIn&) = delete;

    // True when the test runs on a bus of its own and python3-dbus is there.
    static bool available(QString& why);

    bool start();
    void stop();
    // The items registered now: a bus name, or a bus name and the item's path
    // (":1.5/Tray") for items registered by their path.
    QStringList items() const;
    // The first registered item once there is one; empty on time-out.
    QString waitForItem(int timeoutMs = 15000) const;

    // One menu item of the exported menu with its children.
    struct MenuItem {
        int id = 0;
        QVariantMap properties;
        QList<MenuItem> children;
        // The item of the label among the children and theirs; null when none.
        const MenuItem* find(const QString& label) const;
        bool visible() const { return properties.value("visible", true).toBool(); }
    };

    // Reading an item.
    QVariant property(const QString& item, const QString& name) const;
    QString iconName(const QString& item) const;
    // The title of the tip.
    QString tip(const QString& item) const;
    QList<QSize> pixmapSizes(const QString& item) const;
    // A method of the item's own interface (Activate, ContextMenu...), or of
    // any interface at a path of the item's connection. The test's event loop
    // runs while the call waits.
    QDBusMessage call(const QString& item, const QString& method,
                      const QVariantList& args = {}) const;
    QDBusMessage call(const QString& item, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args) const;
    // AboutToShow of the whole menu, then its layout.
    MenuItem menu(const QString& item) const;
    void click(const QString& item, int id) const;
    // Clicks the item count times as fast as the bus takes them, as a panel
    // that repeats its clicks; returns the answer to the last, which comes
    // after the others have been handled.
    QDBusMessage clicks(const QString& item, int id, int count) const;
    // One EventGroup of a click on each of the ids.
    QDBusMessage clickGroup(const QString& item, const QList<int>& ids) const;

private:
    QDBusConnection m_bus;
    QProcess m_process;
};

#define REQUIRE_SNI_STANDIN()                                                                      \
    if (QString why_; SniStandIn::available(why_)) {                                               \
    } else if (RequiredTools::underCi())                                                           \
        FAIL() << why_.toStdString();                                                              \
    else                                                                                           \
        GTEST_SKIP() << why_.toStdString()
