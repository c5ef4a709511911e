#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>

class MessageBoxService;
class QListWidget;
class QPushButton;
class SocketService;
class ip_;

// Lists the local host name (in the caption) and all its addresses, with a
// button to look again. Holds its own use of the sockets layer while open.
class frmEnumIP : public QDialog {
    Q_OBJECT
public:
    frmEnumIP(SocketService& sockets, MessageBoxService& boxes, QWidget* owner = nullptr);
    ~frmEnumIP() override;

    // Shows the listing owned by owner, modeless and deleted when closed, or
    // brings forward the one already open in `open`. Needs an owner.
    static frmEnumIP* showFor(QPointer<frmEnumIP>& open, QWidget* owner, SocketService& sockets,
                              MessageBoxService& boxes);

    // The items of an address list: its text split at the commas, the
    // trailing comma giving no item.
    static QStringList listItems(const QString& addressList);

    void cmdReChk_Click();

    QListWidget* List1;
    QPushButton* cmdReChk;
    QPushButton* cmdOK;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ip_> m_ip;
};
