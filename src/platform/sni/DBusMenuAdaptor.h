#pragma once

#include <QObject>
#include <memory>
#include <string>

namespace tessa::sni {

class BusConnection;
class BusObject;
class DBusMenuExporter;

// A DBusMenuExporter's menu on a bus connection, as the com.canonical.dbusmenu
// interface at /MenuBar.
class DBusMenuAdaptor : public QObject {
    Q_OBJECT
public:
    DBusMenuAdaptor(BusConnection& bus, DBusMenuExporter& menu);
    ~DBusMenuAdaptor() override;

    bool exported() const;
    const std::string& path() const;

private:
    void addMethods();

    DBusMenuExporter& m_menu;
    std::unique_ptr<BusObject> m_object;
};

} // namespace tessa::sni
